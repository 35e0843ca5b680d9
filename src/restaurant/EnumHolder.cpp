// EnumHolder: the item kinds' names for scene files.
#include "restaurant/EnumHolder.h"

#include "platform/core/Registrar.h"

// Ties each item kind to the text name used for it in scene files. The strings match the
// enumerators letter for letter, including the lower-case cash, and a kind added to the enum needs
// its own entry here before it has a name.
BC_REGISTER_ENUM(EnumHolder::Category_Of_Object, {{"UnDefined", Category_Of_Object::UnDefined},
                                                  {"KetchUp", Category_Of_Object::KetchUp},
                                                  {"Mayo", Category_Of_Object::Mayo},
                                                  {"Cutlet", Category_Of_Object::Cutlet},
                                                  {"Buns", Category_Of_Object::Buns},
                                                  {"Spinach", Category_Of_Object::Spinach},
                                                  {"Cheese", Category_Of_Object::Cheese},
                                                  {"Order", Category_Of_Object::Order},
                                                  {"cash", Category_Of_Object::cash},
                                                  {"Pizza", Category_Of_Object::Pizza}})
