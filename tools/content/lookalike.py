"""The look-alike rule: whether a wrong option would also fairly answer a record's question.

check_content.cpp holds the same rule; content/lookalikes.txt says what it reads.
"""
import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
# 'in' and 'on' are kept: they are what tells "in the box" from "behind the box".
SMALL = {'a', 'an', 'the', 'of', 'and', 'at', 'with', 'it', 'is', 'some',
         'one', 'two', 'three', 'four', 'five', 'six', 'seven', 'eight', 'nine', 'ten',
         'eleven', 'twelve'}
IRREGULAR = {'mice': 'mouse', 'geese': 'goose', 'teeth': 'tooth', 'knives': 'knife', 'leaves': 'leaf',
             'loaves': 'loaf', 'wolves': 'wolf', 'scarves': 'scarf', 'glasses': 'glasses',
             'sunglasses': 'sunglasses', 'scissors': 'scissors', 'fireworks': 'fireworks',
             'maracas': 'maracas', 'headphones': 'headphones', 'chips': 'chips', 'scales': 'scales',
             'shorts': 'shorts', 'jeans': 'jeans', 'peas': 'pea', 'noodles': 'noodle'}


def singular(word):
    if word in IRREGULAR:
        return IRREGULAR[word]
    if len(word) > 4 and word.endswith('ies'):
        return word[:-3] + 'y'
    if len(word) > 3 and word.endswith(('ches', 'shes', 'xes', 'sses', 'oes')):
        return word[:-2]
    if len(word) > 2 and word.endswith('s') and not word.endswith(('ss', 'us')):
        return word[:-1]
    return word


def words(text):
    """The words that name what an option says, in order: lower case, plurals read as singular."""
    text = text.split('\uff08')[0].lower()
    for c in '.,!?\'':
        text = text.replace(c, ' ')
    return [singular(w) for w in text.split() if w not in SMALL]


class Rule:
    def __init__(self, path=os.path.join(ROOT, 'content', 'lookalikes.txt')):
        self.groups = []    # sets of word tuples
        self.never = {}     # answer words -> set of word tuples
        self.general = {}   # general word -> list of member word lists
        for line in open(path, encoding='utf-8'):
            line = line.strip()
            if not line or line.startswith('#'):
                continue
            if ' > ' in line:
                answer, rest = line.split(' > ')
                self.never.setdefault(tuple(words(answer)), set()).update(
                    tuple(words(w)) for w in rest.split('|'))
            elif ': ' in line:
                word, rest = line.split(': ')
                self.general.setdefault(singular(word.strip()), []).extend(words(m) for m in rest.split('|'))
            else:
                self.groups.append({tuple(words(w)) for w in line.split('|')})

    def alike(self, answer, wrong):
        """True when the wrong option would also be a fair answer where answer is right."""
        if answer == wrong:
            return False
        a, w = words(answer), words(wrong)
        sa, sw = set(a), set(w)
        if sa == sw:
            return False  # they differ only by number, article or blank
        if (sa and sa < sw) or (sw and sw < sa):
            return True
        ta, tw = tuple(a), tuple(w)
        if any(ta in g and tw in g for g in self.groups):
            return True
        if tw in self.never.get(ta, ()):
            return True
        for general, members in self.general.items():
            for x, y in ((a, sw), (w, sa)):
                if x and x[-1] == general and any(set(m) <= y for m in members):
                    return True
        return False


RULE = Rule()
