// library_symbol.h — takes one function from a library opened at run time, typed as the
// declaration the game was built against.
#pragma once
#include <dlfcn.h>

// Sets into to the library's function of that name; false (and into null) when it has none.
template <class Function>
bool take_symbol(void* library, const char* name, Function& into)
{
    into = reinterpret_cast<Function>(::dlsym(library, name));
    return into != nullptr;
}
