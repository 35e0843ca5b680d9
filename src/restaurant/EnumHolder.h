// The kinds of item the restaurant knows: what a box holds, what a shelf takes, what the burger
// station asks for at each stage. The numbers are part of the scene data and never change.
#pragma once

class EnumHolder {
 public:
  enum class Category_Of_Object {
    UnDefined = 0,
    KetchUp = 1,
    Mayo = 2,
    Cutlet = 3,
    Buns = 4,
    Spinach = 5,
    Cheese = 6,
    Order = 7,
    cash = 8,
    Pizza = 9,
  };
};

using Category_Of_Object = EnumHolder::Category_Of_Object;
