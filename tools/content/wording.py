"""Hand-written wording for the question banks: which emoji each bank uses and how a child reads it.

Each table line: emoji name (as in emoji-test.txt) | class | fields...
Classes group items whose wrong options are plausible for one another.
"""

# Tavimo: the pupils' world. Fields: phrase with article | plural ("" = phrase noun + "s").
TAVIMO = """
monkey face|mammal|a monkey|
gorilla|mammal|a gorilla|
orangutan|mammal|an orangutan|
dog face|mammal|a dog|
wolf|mammal|a wolf|wolves
fox|mammal|a fox|foxes
raccoon|mammal|a raccoon|
cat face|mammal|a cat|
lion|mammal|a lion|
tiger face|mammal|a tiger|
leopard|mammal|a leopard|
horse face|mammal|a horse|
unicorn|mammal|a unicorn|
zebra|mammal|a zebra|
deer|mammal|a deer|deer
moose|mammal|a moose|moose
donkey|mammal|a donkey|
cow face|mammal|a cow|
pig face|mammal|a pig|
boar|mammal|a wild boar|
ewe|mammal|a sheep|sheep
goat|mammal|a goat|
two-hump camel|mammal|a camel|
llama|mammal|a llama|
giraffe|mammal|a giraffe|
elephant|mammal|an elephant|
mammoth|mammal|a mammoth|
rhinoceros|mammal|a rhino|
hippopotamus|mammal|a hippo|
mouse face|mammal|a mouse|mice
hamster|mammal|a hamster|
rabbit face|mammal|a rabbit|
chipmunk|mammal|a chipmunk|
beaver|mammal|a beaver|
hedgehog|mammal|a hedgehog|
bat|mammal|a bat|
bear|mammal|a brown bear|
polar bear|mammal|a polar bear|
koala|mammal|a koala|
panda|mammal|a panda|
sloth|mammal|a sloth|
otter|mammal|an otter|
skunk|mammal|a skunk|
kangaroo|mammal|a kangaroo|
badger|mammal|a badger|
turkey|bird|a turkey|
chicken|bird|a chicken|
hatching chick|bird|a hatching chick|
penguin|bird|a penguin|
dove|bird|a dove|
eagle|bird|an eagle|
duck|bird|a duck|
swan|bird|a swan|
owl|bird|an owl|
flamingo|bird|a flamingo|
peacock|bird|a peacock|
parrot|bird|a parrot|
goose|bird|a goose|geese
frog|reptile|a frog|
crocodile|reptile|a crocodile|
turtle|reptile|a turtle|
lizard|reptile|a lizard|
snake|reptile|a snake|
sauropod|reptile|a long-neck dinosaur|long-neck dinosaurs
T-Rex|reptile|a T-Rex|T-Rexes
spouting whale|sea|a whale|
dolphin|sea|a dolphin|
seal|sea|a seal|
tropical fish|sea|a tropical fish|tropical fish
blowfish|sea|a puffer fish|puffer fish
shark|sea|a shark|
octopus|sea|an octopus|octopuses
spiral shell|shore|a seashell|
jellyfish|sea|a jellyfish|jellyfish
crab|sea|a crab|
lobster|sea|a lobster|
snail|bug|a snail|
butterfly|bug|a butterfly|butterflies
bug|bug|a caterpillar|
ant|bug|an ant|
honeybee|bug|a bee|
lady beetle|bug|a ladybird|
cricket|bug|a cricket|
spider|bug|a spider|
mosquito|bug|a mosquito|mosquitoes
fly|bug|a fly|flies
worm|bug|a worm|
bouquet|plant|a bunch of flowers|bunches of flowers
cherry blossom|flower|a cherry blossom|
rose|flower|a rose|
sunflower|flower|a sunflower|
tulip|flower|a tulip|
seedling|plant|a seedling|
potted plant|plant|a plant in a pot|plants in pots
evergreen tree|plant|a fir tree|
deciduous tree|plant|a leafy tree|leafy trees
palm tree|plant|a palm tree|
cactus|plant|a cactus|cactuses
four leaf clover|plant|a four-leaf clover|
maple leaf|plant|a maple leaf|maple leaves
mushroom|plant|a mushroom|
feather|plant|a feather|
nest with eggs|plant|a nest with eggs|nests with eggs
spider web|plant|a spider web|
sun|sky|the sun|-
full moon|sky|a full moon|-
crescent moon|sky|a crescent moon|-
star|sky|a star|
shooting star|sky|a shooting star|
comet|sky|a comet|
ringed planet|sky|a planet with rings|planets with rings
rainbow|sky|a rainbow|
cloud|sky|a cloud|
snowflake|sky|a snowflake|
snowman|sky|a snowman|snowmen
high voltage|sky|a lightning bolt|
droplet|sky|a water drop|
water wave|sky|a big wave|
snow-capped mountain|land|a snowy mountain|
volcano|land|a volcano|volcanoes
desert|land|a desert|-
desert island|land|an island|
beach with umbrella|land|a beach|-
chair|thing|a chair|
bed|thing|a bed|
door|thing|a door|
window|thing|a window|
mirror|thing|a mirror|
toothbrush|thing|a toothbrush|toothbrushes
soap|thing|a bar of soap|bars of soap
broom|thing|a broom|
basket|thing|a basket|
bucket|thing|a bucket|
sponge|thing|a sponge|
key|thing|a key|
light bulb|thing|a light bulb|
candle|thing|a candle|
umbrella|thing|an umbrella|
teddy bear|thing|a teddy bear|
balloon|thing|a balloon|
alarm clock|thing|an alarm clock|
hourglass done|thing|an hourglass|hourglasses
scissors|thing|a pair of scissors|pairs of scissors
pencil|thing|a pencil|
crayon|thing|a crayon|
"""

# life: home, school, travel, jobs, play. Fields: phrase | plural.
LIFE = """
bus|road|a bus|buses
train|road|a train|
tram|road|a tram|
taxi|road|a taxi|
automobile|road|a red car|red cars
police car|road|a police car|
fire engine|road|a fire engine|
ambulance|road|an ambulance|
tractor|road|a tractor|
bicycle|road|a bicycle|
motorcycle|road|a motorbike|
motor scooter|road|a scooter|
racing car|road|a racing car|
delivery truck|road|a lorry|lorries
locomotive|road|a steam train|
kick scooter|road|a kick scooter|
sailboat|water|a sailboat|
canoe|water|a canoe|
speedboat|water|a speedboat|
passenger ship|water|a big ship|
anchor|water|an anchor|
airplane|air|an aeroplane|
helicopter|air|a helicopter|
rocket|air|a rocket|
parachute|air|a parachute|
satellite|air|a satellite|
flying saucer|air|a flying saucer|
house|place|a house|
school|place|a school|
hospital|place|a hospital|
castle|place|a castle|
factory|place|a factory|factories
office building|place|an office block|
hotel|place|a hotel|
stadium|place|a stadium|
tent|place|a tent|
fountain|place|a fountain|
ferris wheel|place|a big wheel|
roller coaster|place|a roller coaster|
playground slide|place|a slide|
carousel horse|place|a carousel horse|
circus tent|place|a circus tent|
soccer ball|ball|a football|
basketball|ball|a basketball|
baseball|ball|a baseball|
tennis|ball|a tennis ball|
volleyball|ball|a volleyball|
rugby football|ball|a rugby ball|
bowling|ball|a bowling ball|
pool 8 ball|ball|a pool ball|
ping pong|play|a ping-pong bat|
badminton|play|a badminton racket|
ice skate|play|an ice skate|
skis|play|a pair of skis|pairs of skis
sled|play|a sledge|
kite|play|a kite|
yo-yo|play|a yo-yo|
game die|play|a dice|dice
puzzle piece|play|a puzzle piece|
video game|play|a game pad|
chess pawn|play|a chess piece|
boxing glove|play|a boxing glove|
fishing pole|play|a fishing rod|
goal net|play|a goal|
trophy|play|a trophy|trophies
1st place medal|play|a gold medal|
2nd place medal|play|a silver medal|
3rd place medal|play|a bronze medal|
wrapped gift|play|a present|
party popper|play|a party popper|
fireworks|play|fireworks|-
Christmas tree|play|a Christmas tree|
jack-o-lantern|play|a pumpkin lantern|
artist palette|play|a paint palette|
yarn|play|a ball of wool|balls of wool
skateboard|play|a skateboard|
roller skate|play|a roller skate|
glasses|clothes|a pair of glasses|
sunglasses|clothes|sunglasses|pairs of sunglasses
t-shirt|clothes|a T-shirt|
jeans|clothes|a pair of jeans|
scarf|clothes|a scarf|scarves
gloves|clothes|a pair of gloves|
coat|clothes|a coat|
socks|clothes|a pair of socks|
dress|clothes|a dress|dresses
shorts|clothes|a pair of shorts|
backpack|clothes|a backpack|
running shoe|clothes|a trainer|
hiking boot|clothes|a boot|
crown|clothes|a crown|
top hat|clothes|a top hat|
graduation cap|clothes|a graduation cap|
billed cap|clothes|a baseball cap|
handbag|clothes|a handbag|
necktie|clothes|a tie|
kimono|clothes|a kimono|
one-piece swimsuit|clothes|a swimsuit|
guitar|music|a guitar|
violin|music|a violin|
trumpet|music|a trumpet|
drum|music|a drum|
saxophone|music|a saxophone|
accordion|music|an accordion|
musical keyboard|music|a piano keyboard|
banjo|music|a banjo|
flute|music|a flute|
maracas|music|maracas|pairs of maracas
microphone|music|a microphone|
headphone|music|headphones|pairs of headphones
radio|music|a radio|
bell|music|a bell|
mobile phone|tech|a mobile phone|
telephone|tech|a telephone|
laptop|tech|a laptop|
desktop computer|tech|a computer|
keyboard|tech|a keyboard|
computer mouse|tech|a computer mouse|computer mice
printer|tech|a printer|
battery|tech|a battery|batteries
electric plug|tech|a plug|
camera|tech|a camera|
television|tech|a television|
movie camera|tech|a film camera|
flashlight|tech|a torch|torches
magnifying glass tilted left|school|a magnifying glass|magnifying glasses
books|school|a pile of books|piles of books
open book|school|an open book|
notebook|school|a notebook|
pencil|school|a pencil|
crayon|school|a crayon|
paintbrush|school|a paintbrush|paintbrushes
straight ruler|school|a ruler|
triangular ruler|school|a set square|
scissors|school|scissors|pairs of scissors
paperclip|school|a paper clip|
pushpin|school|a drawing pin|
clipboard|school|a clipboard|
spiral calendar|school|a calendar|
abacus|school|an abacus|abacuses
globe showing Europe-Africa|school|a globe|
world map|school|a world map|
microscope|school|a microscope|
telescope|school|a telescope|
test tube|school|a test tube|
magnet|school|a magnet|
envelope|school|an envelope|
package|school|a parcel|
postbox|school|a postbox|postboxes
newspaper|school|a newspaper|
hammer|tool|a hammer|
wrench|tool|a spanner|
screwdriver|tool|a screwdriver|
carpentry saw|tool|a saw|
ladder|tool|a ladder|
toolbox|tool|a toolbox|toolboxes
nut and bolt|tool|a nut and bolt|nuts and bolts
brick|tool|a brick wall|brick walls
stethoscope|tool|a stethoscope|
balance scale|tool|weighing scales|-
couch and lamp|home|a sofa|
bathtub|home|a bath|
shower|home|a shower|
toilet|home|a toilet|
door|home|a door|
window|home|a window|
bed|home|a bed|
chair|home|a chair|
mirror|home|a mirror|
toothbrush|home|a toothbrush|toothbrushes
soap|home|soap|bars of soap
sponge|home|a sponge|
basket|home|a basket|
bucket|home|a bucket|
broom|home|a broom|
roll of paper|home|a toilet roll|
shopping cart|home|a shopping trolley|
key|home|a key|
light bulb|home|a light bulb|
candle|home|a candle|
lotion bottle|home|a lotion bottle|
safety pin|home|a safety pin|
"""

# Jobs: person-role emoji base name | job phrase.
JOBS = """
health worker|a doctor
teacher|a teacher
judge|a judge
farmer|a farmer
cook|a cook
mechanic|a mechanic
scientist|a scientist
singer|a singer
artist|a painter
pilot|a pilot
astronaut|an astronaut
firefighter|a firefighter
police officer|a police officer
detective|a detective
construction worker|a builder
student|a student
"""

# Who uses this? emoji name | job | jobs that would also be fair answers (never offered).
TOOL_JOBS = """
stethoscope|a doctor|
artist palette|a painter|a teacher,a student
tractor|a farmer|
airplane|a pilot|
wrench|a mechanic|a builder
microscope|a scientist|a doctor,a detective,a student
rocket|an astronaut|a scientist
microphone|a singer|a teacher,a police officer
balance scale|a judge|a scientist,a cook
magnifying glass tilted left|a detective|a scientist,a student
fire engine|a firefighter|
police car|a police officer|a detective
brick|a builder|
cooking|a cook|a farmer
"""

# Clocks: emoji name | answer.
CLOCKS = """
twelve o’clock|twelve o'clock
twelve-thirty|half past twelve
one o’clock|one o'clock
one-thirty|half past one
two o’clock|two o'clock
two-thirty|half past two
three o’clock|three o'clock
three-thirty|half past three
four o’clock|four o'clock
four-thirty|half past four
five o’clock|five o'clock
five-thirty|half past five
six o’clock|six o'clock
six-thirty|half past six
seven o’clock|seven o'clock
seven-thirty|half past seven
eight o’clock|eight o'clock
eight-thirty|half past eight
nine o’clock|nine o'clock
nine-thirty|half past nine
ten o’clock|ten o'clock
ten-thirty|half past ten
eleven o’clock|eleven o'clock
eleven-thirty|half past eleven
"""

# food: foods and dishes of the world.
# Fields: short name | phrase with article ("" = "a " + lower-case name) | plural for counting
# ("" = not counted) | description for the long wording Name（description）.
FOOD = """
grapes|fruit|Grapes|grapes|bunches of grapes|small round fruit，in bunches
melon|fruit|Melon|a melon|melons|sweet fruit with a hard skin
watermelon|fruit|Watermelon|a slice of watermelon|slices of watermelon|red inside，with black seeds
tangerine|fruit|Tangerine|a tangerine|tangerines|a small sweet orange
lemon|fruit|Lemon|a lemon|lemons|a sour yellow fruit
banana|fruit|Banana|a banana|bananas|long，yellow and sweet
pineapple|fruit|Pineapple|a pineapple|pineapples|spiky skin，sweet inside
mango|fruit|Mango|a mango|mangoes|a sweet orange fruit
red apple|fruit|Red apple|a red apple|red apples|crunchy，sweet fruit
green apple|fruit|Green apple|a green apple|green apples|crunchy and a bit sour
pear|fruit|Pear|a pear|pears|soft，juicy fruit
peach|fruit|Peach|a peach|peaches|soft fruit with fuzzy skin
cherries|fruit|Cherries|cherries|pairs of cherries|small red fruit on stalks
strawberry|fruit|Strawberry|a strawberry|strawberries|red fruit with tiny seeds
blueberries|fruit|Blueberries|blueberries|bunches of blueberries|tiny blue berries
kiwi fruit|fruit|Kiwi|a kiwi|kiwis|brown and hairy，green inside
tomato|vegetable|Tomato|a tomato|tomatoes|red，for salad and sauce
olive|vegetable|Olives|olives|sprigs of olives|small fruit that gives oil
coconut|fruit|Coconut|a coconut|coconuts|hard shell，white inside
avocado|vegetable|Avocado|an avocado|avocados|green，with a big stone
eggplant|vegetable|Aubergine|an aubergine|aubergines|a shiny purple vegetable
potato|vegetable|Potato|a potato|potatoes|for chips and mashed potato
carrot|vegetable|Carrot|a carrot|carrots|an orange root vegetable
ear of corn|vegetable|Sweetcorn|a corn cob|corn cobs|sweet yellow grains on a cob
hot pepper|vegetable|Chilli pepper|a chilli pepper|chilli peppers|red and very hot
bell pepper|vegetable|Green pepper|a green pepper|green peppers|crunchy，not hot
cucumber|vegetable|Cucumber|a cucumber|cucumbers|long green vegetable
leafy green|vegetable|Lettuce|a lettuce|lettuces|green leaves for salad
broccoli|vegetable|Broccoli|broccoli|heads of broccoli|looks like a little tree
garlic|vegetable|Garlic|garlic|heads of garlic|small and strong，for cooking
onion|vegetable|Onion|an onion|onions|makes your eyes water
peanuts|vegetable|Peanuts|peanuts|peanut shells|nuts in a shell
beans|vegetable|Beans|beans|piles of beans|small and brown，in a tin
chestnut|vegetable|Chestnut|a chestnut|chestnuts|a nut，roasted in winter
ginger root|vegetable|Ginger|ginger|ginger roots|a spicy root for cooking
pea pod|vegetable|Peas|a pea pod|pea pods|green peas in a pod
bread|baked|Bread|a loaf of bread|loaves of bread|a loaf，sliced for toast
croissant|baked|Croissant|a croissant|croissants|flaky，buttery，from France
baguette bread|baked|Baguette|a baguette|baguettes|long thin bread，from France
flatbread|baked|Flatbread|a flatbread|flatbreads|flat bread，from an oven
pretzel|baked|Pretzel|a pretzel|pretzels|salty bread in a knot
bagel|baked|Bagel|a bagel|bagels|bread with a hole
pancakes|baked|Pancakes|pancakes|stacks of pancakes|with syrup and butter
waffle|baked|Waffle|a waffle|waffles|crisp squares，from Belgium
cheese wedge|dish|Cheese|cheese|pieces of cheese|made from milk
meat on bone|dish|Meat on a bone|meat on a bone|pieces of meat|roasted meat
poultry leg|dish|Chicken leg|a chicken leg|chicken legs|a roasted drumstick
bacon|dish|Bacon|bacon|strips of bacon|crispy strips，for breakfast
hamburger|dish|Hamburger|a hamburger|hamburgers|beef in a bun
french fries|dish|Chips|chips|boxes of chips|fried strips of potato
pizza|dish|Pizza|a slice of pizza|slices of pizza|from Italy，with tomato
hot dog|dish|Hot dog|a hot dog|hot dogs|a sausage in a bun
sandwich|dish|Sandwich|a sandwich|sandwiches|bread with a filling
taco|dish|Taco|a taco|tacos|folded and filled，from Mexico
burrito|dish|Burrito|a burrito|burritos|a rolled up wrap，from Mexico
stuffed flatbread|dish|Pita wrap|a pita wrap|pita wraps|pita bread，filled
falafel|dish|Falafel|falafel|plates of falafel|fried balls of chickpeas
egg|dish|Egg|an egg|eggs|laid by a hen，for breakfast
cooking|dish|Fried egg|a fried egg|frying pans|in a frying pan
shallow pan of food|dish|Paella|paella|pans of paella|rice in a pan，from Spain
pot of food|dish|Stew|a pot of stew|pots of stew|a hot pot of meat and vegetables
fondue|dish|Fondue|fondue|pots of fondue|melted cheese to dip bread in
green salad|dish|Salad|a salad|bowls of salad|green leaves in a bowl
popcorn|dish|Popcorn|popcorn|boxes of popcorn|for watching a film
butter|dish|Butter|butter|pats of butter|to spread on bread
salt|dish|Salt|salt|salt shakers|white and salty
canned food|dish|Tin of food|a tin of food|tins of food|food in a tin
bento box|asian|Bento box|a bento box|bento boxes|a lunch box，from Japan
rice cracker|asian|Rice cracker|a rice cracker|rice crackers|a crunchy snack，from Japan
rice ball|asian|Rice ball|a rice ball|rice balls|rice with a sheet of seaweed
cooked rice|asian|Rice|a bowl of rice|bowls of rice|white rice in a bowl
curry rice|asian|Curry rice|curry rice|plates of curry|rice with a curry sauce
steaming bowl|asian|Noodle soup|noodle soup|bowls of noodles|hot soup with noodles
spaghetti|asian|Spaghetti|spaghetti|plates of spaghetti|long pasta，from Italy
roasted sweet potato|asian|Sweet potato|a sweet potato|sweet potatoes|roasted，sweet inside
oden|asian|Oden|oden|sticks of oden|hot food on a stick，from Japan
sushi|asian|Sushi|sushi|pieces of sushi|rice with fish，from Japan
fried shrimp|asian|Fried prawn|a fried prawn|fried prawns|a prawn in crispy batter
fish cake with swirl|asian|Fish cake|a fish cake|fish cakes|with a pink swirl，for soup
moon cake|asian|Moon cake|a moon cake|moon cakes|a sweet cake，from China
dango|asian|Dango|dango|sticks of dango|sweet balls on a stick
dumpling|asian|Dumpling|a dumpling|dumplings|a little parcel of dough
fortune cookie|asian|Fortune cookie|a fortune cookie|fortune cookies|a note inside
takeout box|asian|Noodle box|a noodle box|noodle boxes|food to take home
crab|sea|Crab|a crab|crabs|it walks sideways
lobster|sea|Lobster|a lobster|lobsters|big claws，red when cooked
shrimp|sea|Prawn|a prawn|prawns|small，pink when cooked
squid|sea|Squid|a squid|squids|ten arms，lives in the sea
oyster|sea|Oyster|an oyster|oysters|a shell with a pearl
soft ice cream|sweet|Ice cream cone|an ice cream cone|ice cream cones|soft，in a cone
shaved ice|sweet|Shaved ice|shaved ice|bowls of shaved ice|icy snow with syrup
ice cream|sweet|Ice cream|a bowl of ice cream|bowls of ice cream|cold and sweet，in a bowl
doughnut|sweet|Doughnut|a doughnut|doughnuts|a sweet ring，fried
cookie|sweet|Biscuit|a biscuit|biscuits|with chocolate chips
birthday cake|sweet|Birthday cake|a birthday cake|birthday cakes|with candles
shortcake|sweet|Cake|a slice of cake|slices of cake|cream and strawberries
cupcake|sweet|Cupcake|a cupcake|cupcakes|a little cake，with icing
pie|sweet|Pie|a pie|pies|fruit baked in pastry
chocolate bar|sweet|Chocolate|a chocolate bar|chocolate bars|sweet and brown
candy|sweet|Sweet|a sweet|sweets|in a twisty wrapper
lollipop|sweet|Lollipop|a lollipop|lollipops|a sweet on a stick
custard|sweet|Flan|a flan|flans|a wobbly pudding
honey pot|sweet|Honey|a pot of honey|pots of honey|sweet and sticky，made by bees
baby bottle|dish-ware|Baby bottle|a baby bottle|baby bottles|milk for a baby
glass of milk|drink|Milk|a glass of milk|glasses of milk|from a cow，white
hot beverage|drink|Hot chocolate|a cup of hot chocolate|cups of cocoa|a hot drink at a café
teapot|dish-ware|Teapot|a teapot|teapots|for making tea
teacup without handle|drink|Green tea|a cup of tea|cups of tea|a cup without a handle
tropical drink|drink|Fruit drink|a fruit drink|fruit drinks|with a tiny umbrella
bubble tea|drink|Bubble tea|a bubble tea|bubble teas|with chewy pearls
beverage box|drink|Juice box|a juice box|juice boxes|juice，with a straw
ice|dish-ware|Ice cube|an ice cube|ice cubes|frozen water
chopsticks|dish-ware|Chopsticks|chopsticks|pairs of chopsticks|two sticks for eating
fork and knife|dish-ware|Knife and fork|a knife and fork|knives and forks|for cutting and eating
spoon|dish-ware|Spoon|a spoon|spoons|for soup and cereal
jar|dish-ware|Jar|a jar|jars|a glass pot with a lid
"""

# One option of the food bank gets a longer wording of exactly 68 characters.
FOOD_LONGEST = ("shallow pan of food",
                "Paella（yellow rice with chicken，green beans and prawns，in a big pan）")
