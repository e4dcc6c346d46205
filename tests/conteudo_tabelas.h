#ifndef VELTRANE_TESTS_CONTEUDO_TABELAS_H
#define VELTRANE_TESTS_CONTEUDO_TABELAS_H

// The content tests' tables: how each language's story words its guesses and questions, what is
// true of each of the 30 animals, what players answer for the animals the game does not know, and
// the questions on which players split.

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// How each language's story says its guesses and its questions. A guess's headline starts one of
// the ways of `manchetes` and ends with "!", the animal's name between them; `bichos` gives the
// English name of each (English's own names need none). `perguntas` gives the wording of each
// question, under the names of the tables below: a story reworded must be reworded here too, so
// that a question moved, swapped or changed in meaning by a translation fails the walks of
// conteudo_test.cpp.
struct Idioma {
    std::vector<std::string> manchetes;
    std::map<std::string, std::string> bichos;
    std::map<std::string, std::string> perguntas;
};

// Every question of the story under a short name, so that the tables below read as facts. A
// question asked on two screens (hopping, for small and for large animals) has one name: an
// animal's answer does not depend on where it is asked.
const std::map<std::string, std::string> perguntas = {
    {"insect or spider", "Is it an insect or a spider?"},
    {"eight legs", "Does it have eight legs?"},
    {"lives in water", "Does it spend its whole life in the water?"},
    {"fins", "Does it have fins?"},
    {"comes up for air", "Does it come up to the surface to breathe air?"},
    {"hatches", "Does it hatch from an egg?"},
    {"flies", "Can it fly, even a little?"},
    {"catches with claws", "Does it catch animals with its sharp claws?"},
    {"legs", "Does it have legs?"},
    {"scales or shell", "Does it have scales or a shell?"},
    {"shell", "Does it have a shell?"},
    {"feathers", "Does it have feathers?"},
    {"fits in hands", "Is it small enough to hold in your hands?"},
    {"hops", "Does it hop on its big back feet?"},
    {"paws or hands", "Does it have paws or hands?"},
    {"wild", "Is it a wild animal?"},
    {"eats meat", "Does it eat meat?"},
    {"a kind of cat", "Is it a kind of cat?"},
    {"stripes", "Does it have stripes?"},
    {"like a dog", "Does it look like a dog?"},
    {"hands", "Does it have hands like ours?"},
    {"barks", "Does it bark?"},
    {"hooves", "Does it have hooves?"},
    {"grass", "Does it eat grass?"},
    {"bigger than a grown-up", "Is it bigger than a grown-up?"},
    {"mane", "Does it have a mane?"},
    {"leaves from trees", "Does it reach up to eat leaves from trees?"},
    {"mostly in water", "Does it spend most of the day in the water?"},
};

const std::map<std::string, Idioma>& idiomas()
{
    static const std::map<std::string, Idioma> todos = {
        {"en", {{"I think it’s a ", "I think it’s an "}, {}, perguntas}},
        {"es",
         {{"¡Creo que es un ", "¡Creo que es una "},
          {{"spider", "araña"}, {"bee", "abeja"}, {"dolphin", "delfín"}, {"fish", "pez"}, {"octopus", "pulpo"},
           {"owl", "búho"}, {"chicken", "gallina"}, {"turtle", "tortuga"}, {"crocodile", "cocodrilo"},
           {"penguin", "pingüino"}, {"frog", "rana"}, {"snake", "serpiente"}, {"rabbit", "conejo"},
           {"mouse", "ratón"}, {"tiger", "tigre"}, {"lion", "león"}, {"wolf", "lobo"}, {"bear", "oso"},
           {"kangaroo", "canguro"}, {"monkey", "mono"}, {"panda", "panda"}, {"dog", "perro"}, {"cat", "gato"},
           {"horse", "caballo"}, {"cow", "vaca"}, {"sheep", "oveja"}, {"giraffe", "jirafa"}, {"pig", "cerdo"},
           {"hippo", "hipopótamo"}, {"elephant", "elefante"}},
          {{"insect or spider", "¿Es un insecto o una araña?"},
           {"eight legs", "¿Tiene ocho patas?"},
           {"lives in water", "¿Pasa toda su vida en el agua?"},
           {"fins", "¿Tiene aletas?"},
           {"comes up for air", "¿Sube a la superficie para respirar aire?"},
           {"hatches", "¿Nace de un huevo?"},
           {"flies", "¿Puede volar, aunque sea un poco?"},
           {"catches with claws", "¿Atrapa animales con sus garras afiladas?"},
           {"legs", "¿Tiene patas?"},
           {"scales or shell", "¿Tiene escamas o caparazón?"},
           {"shell", "¿Tiene caparazón?"},
           {"feathers", "¿Tiene plumas?"},
           {"fits in hands", "¿Es tan pequeño que puedes sostenerlo en tus manos?"},
           {"hops", "¿Se mueve a saltos con sus grandes patas traseras?"},
           {"paws or hands", "¿Tiene patas como las de un perro, o manos?"},
           {"wild", "¿Es un animal salvaje?"},
           {"eats meat", "¿Come carne?"},
           {"a kind of cat", "¿Es de la familia de los gatos?"},
           {"stripes", "¿Tiene rayas?"},
           {"like a dog", "¿Se parece a un perro?"},
           {"hands", "¿Tiene manos como las nuestras?"},
           {"barks", "¿Ladra?"},
           {"hooves", "¿Tiene pezuñas o cascos?"},
           {"grass", "¿Come hierba?"},
           {"bigger than a grown-up", "¿Es más grande que una persona adulta?"},
           {"mane", "¿Tiene crin o melena?"},
           {"leaves from trees", "¿Se estira para comer hojas de los árboles?"},
           {"mostly in water", "¿Pasa la mayor parte del día en el agua?"}}}},
        {"pt",
         {{"Acho que é um ", "Acho que é uma "},
          {{"spider", "aranha"}, {"bee", "abelha"}, {"dolphin", "golfinho"}, {"fish", "peixe"}, {"octopus", "polvo"},
           {"owl", "coruja"}, {"chicken", "galinha"}, {"turtle", "tartaruga"}, {"crocodile", "jacaré"},
           {"penguin", "pinguim"}, {"frog", "sapo"}, {"snake", "cobra"}, {"rabbit", "coelho"}, {"mouse", "ratinho"},
           {"tiger", "tigre"}, {"lion", "leão"}, {"wolf", "lobo"}, {"bear", "urso"}, {"kangaroo", "canguru"},
           {"monkey", "macaco"}, {"panda", "panda"}, {"dog", "cachorro"}, {"cat", "gato"}, {"horse", "cavalo"},
           {"cow", "vaca"}, {"sheep", "ovelha"}, {"giraffe", "girafa"}, {"pig", "porco"}, {"hippo", "hipopótamo"},
           {"elephant", "elefante"}},
          {{"insect or spider", "É um inseto ou uma aranha?"},
           {"eight legs", "Tem oito patas?"},
           {"lives in water", "Passa a vida toda dentro da água?"},
           {"fins", "Tem nadadeiras?"},
           {"comes up for air", "Sobe até a superfície para respirar?"},
           {"hatches", "Nasce de um ovo?"},
           {"flies", "Voa, nem que seja um pouquinho?"},
           {"catches with claws", "Caça outros bichos com as garras afiadas?"},
           {"legs", "Tem patas?"},
           {"scales or shell", "Tem escamas ou casco?"},
           {"shell", "Tem um casco nas costas?"},
           {"feathers", "Tem penas?"},
           {"fits in hands", "Cabe nas suas mãos?"},
           {"hops", "Anda pulando com as patas de trás?"},
           {"paws or hands", "Tem patas como as do cachorro, ou mãos?"},
           {"wild", "É um animal selvagem?"},
           {"eats meat", "Come carne?"},
           {"a kind of cat", "É um tipo de gato?"},
           {"stripes", "Tem listras?"},
           {"like a dog", "Parece um cachorro?"},
           {"hands", "Tem mãos como as nossas?"},
           {"barks", "Ele late?"},
           {"hooves", "Tem cascos?"},
           {"grass", "Come capim ou grama?"},
           {"bigger than a grown-up", "É maior que um adulto?"},
           {"mane", "Tem crina?"},
           {"leaves from trees", "Come folhas do alto das árvores?"},
           {"mostly in water", "Passa a maior parte do dia dentro da água?"}}}},
    };
    return todos;
}

// An animal and the questions to which the answer is yes; every other question is answered no.
struct Bicho {
    std::string nome;
    std::set<std::string> sim;
};

struct Parente {
    std::string nome;
    std::string palpite;  // the nearest of the 30, where the game must end
    std::set<std::string> sim;
};

// A question on which ordinary players thinking of the same animal answer either way: both answers
// must end at a guess the player finds fair.
struct Duvida {
    std::string nome;
    std::string pergunta;  // the question players split on
    std::string seSim;     // where "yes" must end
    std::string seNao;     // where "no" must end
    std::set<std::string> sim;  // the other answers, on which players agree
};

// What is true of each of the 30, written from the animals themselves and not from the tree: the
// questions to which the honest answer is yes, whether or not the game asks them on its way there.
const std::vector<Bicho> osTrinta = {
    {"spider", {"insect or spider", "eight legs", "hatches", "legs", "fits in hands", "wild", "eats meat"}},
    {"bee", {"insect or spider", "hatches", "flies", "legs", "fits in hands", "stripes"}},
    {"dolphin", {"lives in water", "fins", "comes up for air", "wild", "eats meat"}},
    {"fish", {"lives in water", "fins", "hatches", "scales or shell"}},
    {"octopus", {"lives in water", "hatches", "wild", "eats meat"}},
    {"owl", {"hatches", "flies", "catches with claws", "legs", "feathers", "wild", "eats meat"}},
    {"chicken", {"hatches", "flies", "legs", "feathers"}},
    {"turtle", {"hatches", "legs", "scales or shell", "shell"}},
    {"crocodile", {"hatches", "legs", "scales or shell", "wild", "eats meat"}},
    {"penguin", {"hatches", "legs", "feathers", "wild", "eats meat"}},
    {"frog", {"hatches", "legs", "fits in hands", "wild", "hops"}},
    {"snake", {"hatches", "scales or shell", "wild", "eats meat"}},
    {"rabbit", {"legs", "fits in hands", "hops", "paws or hands", "grass"}},
    {"mouse", {"legs", "fits in hands", "paws or hands"}},
    {"tiger", {"legs", "paws or hands", "wild", "eats meat", "a kind of cat", "stripes"}},
    {"lion", {"legs", "paws or hands", "wild", "eats meat", "a kind of cat", "mane"}},
    {"wolf", {"legs", "paws or hands", "wild", "eats meat", "like a dog"}},
    {"bear", {"legs", "paws or hands", "wild", "eats meat"}},
    {"kangaroo", {"legs", "paws or hands", "wild", "hops", "grass"}},
    {"monkey", {"legs", "paws or hands", "wild", "hands"}},
    {"panda", {"legs", "paws or hands", "wild"}},
    {"dog", {"legs", "paws or hands", "eats meat", "like a dog", "barks"}},
    {"cat", {"legs", "paws or hands", "eats meat", "a kind of cat"}},
    {"horse", {"legs", "hooves", "grass", "bigger than a grown-up", "mane"}},
    {"cow", {"legs", "hooves", "grass", "bigger than a grown-up"}},
    {"sheep", {"legs", "hooves", "grass"}},
    {"giraffe", {"legs", "wild", "hooves", "bigger than a grown-up", "mane", "leaves from trees"}},
    {"pig", {"legs", "hooves", "bigger than a grown-up"}},
    {"hippo", {"legs", "wild", "grass", "bigger than a grown-up", "mostly in water"}},
    {"elephant", {"legs", "wild", "grass", "bigger than a grown-up", "leaves from trees"}},
};

// Animals people often think of that the game does not know, with the answers an ordinary player
// gives to every question, and the guess each must reach: its nearest relative among the 30, or the
// kind it belongs to.
const std::vector<Parente> osOutros = {
    // Creepy-crawlies: eight legs at the spider, every insect at the bee.
    {"ant", "bee", {"insect or spider", "hatches", "legs", "fits in hands", "wild"}},
    {"butterfly", "bee", {"insect or spider", "hatches", "flies", "legs", "fits in hands", "wild"}},
    {"moth", "bee", {"insect or spider", "flies", "legs", "fits in hands", "wild"}},
    {"caterpillar", "bee", {"insect or spider", "legs", "fits in hands", "wild"}},
    {"ladybird", "bee", {"insect or spider", "flies", "legs", "fits in hands", "wild"}},
    {"fly", "bee", {"insect or spider", "flies", "legs", "fits in hands"}},
    {"wasp", "bee", {"insect or spider", "flies", "legs", "fits in hands", "wild", "stripes"}},
    {"mosquito", "bee", {"insect or spider", "flies", "legs", "fits in hands", "wild"}},
    {"dragonfly", "bee", {"insect or spider", "flies", "legs", "fits in hands", "wild"}},
    {"grasshopper", "bee", {"insect or spider", "legs", "fits in hands", "wild", "hops"}},
    {"cricket", "bee", {"insect or spider", "legs", "fits in hands", "wild", "hops"}},
    {"beetle", "bee", {"insect or spider", "legs", "fits in hands", "wild"}},
    {"cockroach", "bee", {"insect or spider", "legs", "fits in hands"}},
    {"stick insect", "bee", {"insect or spider", "legs", "fits in hands", "wild"}},
    {"centipede", "bee", {"insect or spider", "legs", "fits in hands", "wild"}},
    {"scorpion", "spider", {"insect or spider", "eight legs", "legs", "fits in hands", "wild", "eats meat"}},
    {"tarantula", "spider", {"insect or spider", "eight legs", "legs", "fits in hands", "wild", "eats meat"}},
    {"tick", "spider", {"insect or spider", "eight legs", "legs", "fits in hands"}},
    // The sea: whales at the dolphin, every fish at the fish, and what has no fins at the octopus.
    {"whale", "dolphin", {"lives in water", "fins", "comes up for air", "wild"}},
    {"orca", "dolphin", {"lives in water", "fins", "comes up for air", "wild", "eats meat"}},
    {"narwhal", "dolphin", {"lives in water", "fins", "comes up for air", "wild"}},
    {"manatee", "dolphin", {"lives in water", "fins", "comes up for air", "wild", "grass"}},
    {"shark", "fish", {"lives in water", "fins", "wild", "eats meat"}},
    {"goldfish", "fish", {"lives in water", "fins", "fits in hands"}},
    {"clownfish", "fish", {"lives in water", "fins", "fits in hands", "wild"}},
    {"salmon", "fish", {"lives in water", "fins", "wild"}},
    {"tuna", "fish", {"lives in water", "fins", "wild"}},
    {"stingray", "fish", {"lives in water", "fins", "wild"}},
    {"piranha", "fish", {"lives in water", "fins", "fits in hands", "wild", "eats meat"}},
    {"jellyfish", "octopus", {"lives in water", "wild"}},
    {"starfish", "octopus", {"lives in water", "fits in hands", "wild"}},
    {"squid", "octopus", {"lives in water", "wild", "eats meat"}},
    {"lobster", "octopus", {"lives in water", "legs", "wild", "shell"}},
    {"sea urchin", "octopus", {"lives in water", "fits in hands", "wild"}},
    // Hatched from eggs: hunting birds at the owl, the other birds that fly at the chicken, birds
    // that cannot fly at the penguin, reptiles at the one they look like, and what has no legs at
    // the snake.
    {"eagle", "owl", {"hatches", "flies", "catches with claws", "legs", "feathers", "wild", "eats meat"}},
    {"hawk", "owl", {"hatches", "flies", "catches with claws", "legs", "feathers", "wild", "eats meat"}},
    {"falcon", "owl", {"hatches", "flies", "catches with claws", "legs", "feathers", "wild", "eats meat"}},
    {"duck", "chicken", {"hatches", "flies", "legs", "feathers"}},
    {"goose", "chicken", {"hatches", "flies", "legs", "feathers"}},
    {"turkey", "chicken", {"hatches", "flies", "legs", "feathers"}},
    {"swan", "chicken", {"hatches", "flies", "legs", "feathers", "wild"}},
    {"parrot", "chicken", {"hatches", "flies", "legs", "feathers"}},
    {"pigeon", "chicken", {"hatches", "flies", "legs", "feathers"}},
    {"peacock", "chicken", {"hatches", "flies", "legs", "feathers"}},
    {"flamingo", "chicken", {"hatches", "flies", "legs", "feathers", "wild"}},
    {"toucan", "chicken", {"hatches", "flies", "legs", "feathers", "wild"}},
    {"crow", "chicken", {"hatches", "flies", "legs", "feathers", "wild"}},
    {"robin", "chicken", {"hatches", "flies", "legs", "feathers", "wild", "fits in hands"}},
    {"seagull", "chicken", {"hatches", "flies", "legs", "feathers", "wild"}},
    {"hummingbird", "chicken", {"hatches", "flies", "legs", "feathers", "wild", "fits in hands"}},
    {"vulture", "chicken", {"hatches", "flies", "legs", "feathers", "wild", "eats meat"}},
    {"ostrich", "penguin", {"hatches", "legs", "feathers", "wild"}},
    {"emu", "penguin", {"hatches", "legs", "feathers", "wild"}},
    {"kiwi", "penguin", {"hatches", "legs", "feathers", "wild"}},
    {"tortoise", "turtle", {"hatches", "legs", "scales or shell", "shell"}},
    {"sea turtle", "turtle", {"hatches", "legs", "scales or shell", "shell", "wild"}},
    {"toad", "frog", {"hatches", "legs", "fits in hands", "wild", "hops"}},
    {"newt", "frog", {"hatches", "legs", "fits in hands", "wild"}},
    {"salamander", "frog", {"hatches", "legs", "fits in hands", "wild"}},
    {"lizard", "crocodile", {"hatches", "legs", "scales or shell", "fits in hands", "wild"}},
    {"gecko", "crocodile", {"hatches", "legs", "scales or shell", "fits in hands"}},
    {"iguana", "crocodile", {"hatches", "legs", "scales or shell", "wild"}},
    {"chameleon", "crocodile", {"hatches", "legs", "scales or shell", "fits in hands", "wild"}},
    {"alligator", "crocodile", {"hatches", "legs", "scales or shell", "wild", "eats meat"}},
    {"komodo dragon", "crocodile", {"hatches", "legs", "scales or shell", "wild", "eats meat"}},
    {"dinosaur", "crocodile", {"hatches", "legs", "scales or shell", "wild", "eats meat"}},
    {"cobra", "snake", {"hatches", "scales or shell", "wild", "eats meat"}},
    {"python", "snake", {"hatches", "scales or shell", "wild", "eats meat"}},
    {"worm", "snake", {"hatches", "fits in hands", "wild"}},
    {"slug", "snake", {"hatches", "fits in hands", "wild"}},
    {"snail", "snake", {"hatches", "fits in hands", "wild", "shell"}},
    // Small and furry: what hops at the rabbit, the rest at the mouse.
    {"hamster", "mouse", {"legs", "fits in hands", "paws or hands"}},
    {"guinea pig", "mouse", {"legs", "fits in hands", "paws or hands", "grass"}},
    {"rat", "mouse", {"legs", "fits in hands", "paws or hands"}},
    {"gerbil", "mouse", {"legs", "fits in hands", "paws or hands"}},
    {"chinchilla", "mouse", {"legs", "fits in hands", "paws or hands"}},
    {"squirrel", "mouse", {"legs", "fits in hands", "paws or hands", "wild"}},
    {"hedgehog", "mouse", {"legs", "fits in hands", "paws or hands", "wild"}},
    {"mole", "mouse", {"legs", "fits in hands", "paws or hands", "wild"}},
    {"bat", "mouse", {"flies", "legs", "fits in hands", "wild"}},
    {"hare", "rabbit", {"legs", "fits in hands", "hops", "paws or hands", "wild", "grass"}},
    {"jerboa", "rabbit", {"legs", "fits in hands", "hops", "paws or hands", "wild"}},
    // Paws: pets that do not bark at the cat; wild meat-eaters at the cat, the dog or, shaped like
    // neither, the bear; wild plant-eaters at the kangaroo, the monkey or the panda.
    {"ferret", "cat", {"legs", "paws or hands", "eats meat"}},
    {"fox", "wolf", {"legs", "paws or hands", "wild", "eats meat", "like a dog"}},
    {"coyote", "wolf", {"legs", "paws or hands", "wild", "eats meat", "like a dog"}},
    {"hyena", "wolf", {"legs", "paws or hands", "wild", "eats meat", "like a dog"}},
    {"jackal", "wolf", {"legs", "paws or hands", "wild", "eats meat", "like a dog"}},
    {"dingo", "wolf", {"legs", "paws or hands", "wild", "eats meat", "like a dog"}},
    {"cheetah", "lion", {"legs", "paws or hands", "wild", "eats meat", "a kind of cat"}},
    {"leopard", "lion", {"legs", "paws or hands", "wild", "eats meat", "a kind of cat"}},
    {"jaguar", "lion", {"legs", "paws or hands", "wild", "eats meat", "a kind of cat"}},
    {"lynx", "lion", {"legs", "paws or hands", "wild", "eats meat", "a kind of cat"}},
    {"puma", "lion", {"legs", "paws or hands", "wild", "eats meat", "a kind of cat"}},
    {"polar bear", "bear", {"legs", "paws or hands", "wild", "eats meat"}},
    {"raccoon", "bear", {"legs", "paws or hands", "wild", "eats meat"}},
    {"badger", "bear", {"legs", "paws or hands", "wild", "eats meat"}},
    {"otter", "bear", {"legs", "paws or hands", "wild", "eats meat"}},
    {"skunk", "bear", {"legs", "paws or hands", "wild", "eats meat"}},
    {"wolverine", "bear", {"legs", "paws or hands", "wild", "eats meat"}},
    {"wallaby", "kangaroo", {"legs", "paws or hands", "wild", "hops", "grass"}},
    {"gorilla", "monkey", {"legs", "paws or hands", "wild", "hands"}},
    {"chimpanzee", "monkey", {"legs", "paws or hands", "wild", "hands"}},
    {"orangutan", "monkey", {"legs", "paws or hands", "wild", "hands"}},
    {"baboon", "monkey", {"legs", "paws or hands", "wild", "hands"}},
    {"lemur", "monkey", {"legs", "paws or hands", "wild", "hands"}},
    {"koala", "panda", {"legs", "paws or hands", "wild"}},
    {"red panda", "panda", {"legs", "paws or hands", "wild"}},
    {"wombat", "panda", {"legs", "paws or hands", "wild", "grass"}},
    {"beaver", "panda", {"legs", "paws or hands", "wild"}},
    // Hooves: horse-shaped at the horse, big grass-eaters at the cow, small ones at the sheep.
    {"zebra", "horse", {"legs", "hooves", "wild", "grass", "bigger than a grown-up", "mane", "stripes"}},
    {"donkey", "horse", {"legs", "hooves", "grass", "bigger than a grown-up", "mane"}},
    {"pony", "horse", {"legs", "hooves", "grass", "bigger than a grown-up", "mane"}},
    {"bison", "cow", {"legs", "hooves", "wild", "grass", "bigger than a grown-up"}},
    {"buffalo", "cow", {"legs", "hooves", "wild", "grass", "bigger than a grown-up"}},
    {"yak", "cow", {"legs", "hooves", "grass", "bigger than a grown-up"}},
    {"reindeer", "cow", {"legs", "hooves", "grass", "bigger than a grown-up"}},
    {"goat", "sheep", {"legs", "hooves", "grass"}},
    {"alpaca", "sheep", {"legs", "hooves", "grass"}},
    {"gazelle", "sheep", {"legs", "hooves", "wild", "grass"}},
    {"boar", "pig", {"legs", "hooves", "wild"}},
    {"warthog", "pig", {"legs", "hooves", "wild"}},
    // Neither paws nor hooves: what lives in the water half the time at the hippo, the rest at the
    // elephant.
    {"seal", "hippo", {"legs", "wild", "eats meat", "mostly in water"}},
    {"walrus", "hippo", {"legs", "wild", "eats meat", "mostly in water"}},
    {"sea lion", "hippo", {"legs", "wild", "eats meat", "mostly in water"}},
    {"rhino", "elephant", {"legs", "wild", "grass", "bigger than a grown-up"}},
    {"mammoth", "elephant", {"legs", "wild", "grass", "bigger than a grown-up"}},
};

// Questions on which players thinking of the same animal answer either way, and where each answer
// must lead.
const std::vector<Duvida> duvidas = {
    // Crabs and seals come out onto beaches and rocks; some players count that, some do not.
    {"crab", "lives in water", "octopus", "turtle", {"hatches", "legs", "scales or shell", "shell", "wild"}},
    {"seal", "lives in water", "dolphin", "hippo", {"fins", "comes up for air", "legs", "wild", "eats meat", "mostly in water"}},
    {"walrus", "lives in water", "dolphin", "hippo", {"fins", "comes up for air", "legs", "wild", "eats meat", "mostly in water"}},
    // A seahorse's and an eel's fins are hard to see.
    {"seahorse", "fins", "fish", "octopus", {"lives in water", "hatches", "fits in hands", "wild"}},
    {"eel", "fins", "fish", "octopus", {"lives in water", "hatches", "wild", "eats meat"}},
    // A kingfisher dives for fish with its beak, not its claws.
    {"kingfisher", "catches with claws", "owl", "chicken", {"hatches", "flies", "legs", "feathers", "wild", "eats meat", "fits in hands"}},
    // A hare or a ferret is about as big as hands can hold.
    {"hare", "fits in hands", "rabbit", "kangaroo", {"legs", "hops", "paws or hands", "wild", "grass"}},
    {"ferret", "fits in hands", "mouse", "cat", {"legs", "paws or hands", "eats meat"}},
    // A squirrel or a gerbil bounds along; some call it hopping.
    {"squirrel", "hops", "rabbit", "mouse", {"legs", "fits in hands", "paws or hands", "wild"}},
    {"gerbil", "hops", "rabbit", "mouse", {"legs", "fits in hands", "paws or hands"}},
    // Bears and raccoons eat berries and honey as well as fish; a panda now and then eats meat.
    {"bear", "eats meat", "bear", "panda", {"legs", "paws or hands", "wild"}},
    {"polar bear", "eats meat", "bear", "panda", {"legs", "paws or hands", "wild"}},
    {"panda", "eats meat", "bear", "panda", {"legs", "paws or hands", "wild"}},
    {"raccoon", "eats meat", "bear", "monkey", {"legs", "paws or hands", "wild", "hands"}},
    // A raccoon's pointed face looks a little like a dog's.
    {"raccoon", "like a dog", "wolf", "bear", {"legs", "paws or hands", "wild", "eats meat"}},
    // A sloth's and a koala's front paws grip like hands.
    {"sloth", "hands", "monkey", "panda", {"legs", "paws or hands", "wild"}},
    {"koala", "hands", "monkey", "panda", {"legs", "paws or hands", "wild"}},
    // A camel's or a rhino's feet have toes with thick nails: hooves to some, not to others.
    {"camel", "hooves", "cow", "elephant", {"legs", "grass", "bigger than a grown-up"}},
    {"rhino", "hooves", "cow", "elephant", {"legs", "wild", "grass", "bigger than a grown-up"}},
    // Deer, moose and camels eat grass and leaves.
    {"deer", "grass", "cow", "giraffe", {"legs", "hooves", "wild", "bigger than a grown-up", "leaves from trees"}},
    {"moose", "grass", "cow", "giraffe", {"legs", "hooves", "wild", "bigger than a grown-up", "leaves from trees"}},
    {"camel", "grass", "cow", "giraffe", {"legs", "hooves", "bigger than a grown-up", "leaves from trees"}},
    // A deer, a llama or an antelope is about as heavy as a grown-up.
    {"deer", "bigger than a grown-up", "cow", "sheep", {"legs", "hooves", "wild", "grass"}},
    {"llama", "bigger than a grown-up", "cow", "sheep", {"legs", "hooves", "grass"}},
    {"antelope", "bigger than a grown-up", "cow", "sheep", {"legs", "hooves", "wild", "grass"}},
    // A bison's shaggy front is a mane to some.
    {"bison", "mane", "horse", "cow", {"legs", "hooves", "wild", "grass", "bigger than a grown-up"}},
};

}  // namespace

#endif
