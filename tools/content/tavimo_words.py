"""Word tables of the played bank's question kinds (the items to name live in wording.TAVIMO).

Each table line: cells separated by '|'. Emoji names are as in emoji-test.txt.
"""

# First letters: emoji name | word as an option. Words start with one clear sound; none starts with a
# vowel (so "a"/"an" never reads as the first letter), a digraph (ch, sh, th, wh) or a soft c or g.
LETTER_WORDS = """
honeybee|a bee
soccer ball|a ball
bed|a bed
bus|a bus
bear|a bear
banana|a banana
sailboat|a boat
bell|a bell
bat|a bat
cat face|a cat
cow face|a cow
automobile|a car
birthday cake|a cake
carrot|a carrot
crab|a crab
dog face|a dog
duck|a duck
door|a door
drum|a drum
dolphin|a dolphin
fox|a fox
fish|a fish
frog|a frog
tulip|a flower
fork and knife|a fork
goat|a goat
guitar|a guitar
wrapped gift|a gift

gorilla|a gorilla
top hat|a hat
horse face|a horse
house|a house
red heart|a heart
hamster|a hamster
helicopter|a helicopter
jellyfish|a jellyfish
jeans|jeans
jar|a jar
kite|a kite
key|a key
kangaroo|a kangaroo
koala|a koala
lion|a lion
lemon|a lemon
ladder|a ladder
lollipop|a lollipop
lady beetle|a ladybird
lizard|a lizard
crescent moon|a moon
mouse face|a mouse
monkey face|a monkey
mushroom|a mushroom
world map|a map
nest with eggs|a nest
nose|a nose
pig face|a pig
panda|a panda
pear|a pear
penguin|a penguin
pencil|a pencil
pizza|a pizza
parrot|a parrot
rabbit face|a rabbit
rose|a rose
rainbow|a rainbow
ring|a ring
robot|a robot
rocket|a rocket
sun|the sun
snake|a snake
star|a star
snail|a snail
spoon|a spoon
swan|a swan
seal|a seal
socks|socks
tiger face|a tiger
deciduous tree|a tree
tent|a tent
turtle|a turtle
tomato|a tomato
teddy bear|a teddy
taxi|a taxi
tooth|a tooth
wolf|a wolf
worm|a worm
watch|a watch
window|a window
zebra|a zebra
violin|a violin
yo-yo|a yo-yo
"""

# Letters that sound alike at the start of a word: never ask for one with a word of the other.
SAME_SOUND = [set('ck'), set('sz'), set('fv'), set('mn'), set('bp'), set('dt')]

# Rhymes: a rhyme | its vowel sound | words with it as "emoji name:option". Words of one line rhyme
# with each other; a wrong option never shares the vowel sound, so it does not even nearly rhyme.
RHYMES = """
at|a|cat face:a cat|top hat:a hat|bat:a bat
og|o|dog face:a dog|frog:a frog
ee|ee|honeybee:a bee|deciduous tree:a tree|key:a key
ox|o|fox:a fox|package:a box
ouse|ow|mouse face:a mouse|house:a house
air|air|bear:a bear|pear:a pear|chair:a chair
oat|oa|goat:a goat|sailboat:a boat|coat:a coat
ar|ar|star:a star|automobile:a car|jar:a jar
oon|oo|crescent moon:a moon|spoon:a spoon|balloon:a balloon
ake|ai|birthday cake:a cake|snake:a snake
ed|e|bed:a bed|bread:bread
all|aw|soccer ball:a ball|brick:a wall
ock|o|alarm clock:a clock|rock:a rock|locked:a lock
ell|e|bell:a bell|spiral shell:a shell
ose|oa|nose:a nose|rose:a rose
ail|ai|snail:a snail|spouting whale:a whale
ain|ai|train:a train|cloud with rain:rain
ie|ie|pie:a pie|necktie:a tie|fly:a fly
en|e|chicken:a hen|pen:a pen
ook|u|open book:a book|cook:a cook
ear|ear|ear:an ear|deer:a deer
"""

# Opposites: word | emoji that shows it | the opposite | words never offered with it (they could
# also be read as its opposite).
OPPOSITES = """
hot|fire|cold|
cold|snowflake|hot|
big|elephant|small|
small|mouse face|big|tall
day|sun|night|
night|crescent moon|day|
happy|grinning face|sad|angry
sad|crying face|happy|
fast|racing car|slow|
slow|snail|fast|
open|unlocked|closed|
closed|locked|open|
wet|umbrella with rain drops|dry|
dry|desert|wet|
tall|giraffe|short|small
loud|loudspeaker|quiet|
quiet|shushing face|loud|
asleep|sleeping face|awake|
hard|rock|soft|
soft|teddy bear|hard|
left|left arrow|right|
right|right arrow|left|
"""

# Feelings: emoji of a face | the feeling it shows.
FEELINGS = """
grinning face|happy
smiling face with smiling eyes|happy
beaming face with smiling eyes|happy
crying face|sad
loudly crying face|sad
frowning face|sad
angry face|angry
enraged face|angry
fearful face|scared
astonished face|surprised
hushed face|surprised
sleeping face|sleepy
face with thermometer|unwell
cold face|cold
hot face|hot
zany face|silly
"""

# Where animals live: emoji | the home | (the other homes that could fit are in lookalikes.txt).
HOMES = """
cow face|on a farm
pig face|on a farm
ewe|on a farm
chicken|on a farm
horse face|on a farm
donkey|on a farm
spouting whale|in the sea
dolphin|in the sea
octopus|in the sea
shark|in the sea
tropical fish|in the sea
jellyfish|in the sea
crab|in the sea
two-hump camel|in the desert
polar bear|in the snow and ice
penguin|in the snow and ice
monkey face|in the jungle
gorilla|in the jungle
orangutan|in the jungle
parrot|in the jungle
tiger face|in the jungle
sloth|in the jungle
honeybee|in a beehive
frog|in a pond
duck|in a pond
swan|in a pond
fox|in the woods
deer|in the woods
hedgehog|in the woods
badger|in the woods
owl|in the woods
"""
HOME_NAMES = ['on a farm', 'in the sea', 'in the desert', 'in the snow and ice', 'in the jungle',
              'in a beehive', 'in a pond', 'in the woods']

# Things for patterns and sums: emoji | option word.
PATTERN_THINGS = """
red heart|a red heart
blue heart|a blue heart
yellow heart|a yellow heart
green heart|a green heart
red circle|a red circle
blue circle|a blue circle
yellow circle|a yellow circle
green circle|a green circle
star|a star
crescent moon|a moon
sun|the sun
cat face|a cat
dog face|a dog
fish|a fish
honeybee|a bee
red apple|an apple
banana|a banana
strawberry|a strawberry
balloon|a balloon
soccer ball|a ball
duck|a duck
frog|a frog
butterfly|a butterfly
tulip|a tulip
"""

# Things to add and take away: emoji name | one | more than one.
SUM_THINGS = """
red apple|apple|apples
banana|banana|bananas
strawberry|strawberry|strawberries
balloon|balloon|balloons
soccer ball|ball|balls
duck|duck|ducks
star|star|stars
fish|fish|fish
butterfly|butterfly|butterflies
teddy bear|teddy|teddies
cupcake|cupcake|cupcakes
tulip|tulip|tulips
honeybee|bee|bees
frog|frog|frogs
lollipop|lollipop|lollipops
crayon|crayon|crayons
doughnut|doughnut|doughnuts
chicken|hen|hens
"""

# Odd one out by colour: colour | emoji:option of things of that colour.
COLOUR_THINGS = """
red|strawberry:a strawberry|tomato:a tomato|fire engine:a fire engine|red apple:an apple|crab:a crab|red heart:a heart
yellow|banana:a banana|lemon:a lemon|front-facing baby chick:a chick|star:a star
green|frog:a frog|cactus:a cactus|four leaf clover:a clover|broccoli:broccoli|cucumber:a cucumber
orange|carrot:a carrot|tangerine:an orange|fox:a fox|jack-o-lantern:a pumpkin|basketball:a basketball
pink|pig face:a pig|flamingo:a flamingo|cherry blossom:a flower
white|snowman without snow:a snowman|cloud:a cloud|polar bear:a polar bear|ewe:a sheep
blue|droplet:a water drop|jeans:jeans|blue book:a book|butterfly:a butterfly
"""

# Things that face one way, for "Which one faces the other way?".
FACING = ['dog', 'horse', 'cow', 'elephant', 'rabbit', 'rat', 'snail', 'turtle', 'fish', 'dolphin', 'duck',
          'rooster', 'automobile', 'racing car', 'tractor', 'locomotive', 'two-hump camel', 'spouting whale',
          'shark', 'hedgehog', 'sauropod', 'T-Rex', 'kangaroo', 'goat', 'bird', 'rhinoceros',
          'hippopotamus', 'tiger', 'fire engine', 'taxi', 'delivery truck', 'speedboat']

# Things for "Which one is a different size?".
SIZED = ['red apple', 'soccer ball', 'teddy bear', 'cat face', 'dog face', 'star', 'balloon', 'tulip',
         'frog', 'duck', 'cupcake', 'house', 'deciduous tree', 'fish', 'honeybee', 'snail']

# Shapes: shape | emoji of it.
SHAPES = """
a circle|red circle|orange circle|yellow circle|green circle|blue circle|purple circle|brown circle
a square|red square|orange square|yellow square|green square|blue square|purple square|brown square
a triangle|red triangle pointed up|red triangle pointed down
a heart|red heart|orange heart|yellow heart|green heart|blue heart|purple heart|pink heart
a star|star
a diamond|large orange diamond|large blue diamond
"""

# Sizes: shape word | colour:emoji of that shape.
SIZE_SETS = """
heart|red:red heart|orange:orange heart|yellow:yellow heart|green:green heart|blue:blue heart|purple:purple heart|pink:pink heart
circle|red:red circle|orange:orange circle|yellow:yellow circle|green:green circle|blue:blue circle|purple:purple circle
square|red:red square|orange:orange square|yellow:yellow square|green:green square|blue:blue square|purple:purple square
"""

# Weather pictures: emoji name | answer. "It is hot." is only ever a wrong option.
WEATHER = """
sun|It is sunny.
cloud|It is cloudy.
cloud with rain|It is rainy.
cloud with snow|It is snowy.
cloud with lightning|It is stormy.
wind face|It is windy.
"""
WEATHER_WORDS = ['It is sunny.', 'It is cloudy.', 'It is rainy.', 'It is snowy.', 'It is stormy.',
                 'It is windy.', 'It is hot.']

# Colour pictures: emoji name | colour.
COLOURS = """
red heart|red
orange heart|orange
yellow heart|yellow
green heart|green
blue heart|blue
purple heart|purple
brown heart|brown
pink heart|pink
red circle|red
green square|green
blue circle|blue
banana|yellow
frog|green
strawberry|red
carrot|orange
cloud|white
"""
