/*
 * Swaps the registered services pointer, handing back the replaced one.
 */
#include "MenuServices.h"

#include <utility>

MenuServices* MenuServices::SetInstance(MenuServices* services)
{
    return std::exchange(instance_, services);
}
