// library_symbol.h — takes one function from a library opened at run time, typed as the
// declaration the game was built against, words why a library would not open, and holds what
// the opening gave.
#pragma once
#include <dlfcn.h>

#include <string>

// Sets into to the library's function of that name; false (and into null) when it has none.
template <class Function>
bool take_symbol(void* library, const char* name, Function& into)
{
    into = reinterpret_cast<Function>(::dlsym(library, name));
    return into != nullptr;
}

// Why dlopen of the named library just failed, in the loader's own words, which name the file and
// what is wrong with it ("libgtk-3.so.0: cannot open shared object file: No such file or directory").
inline std::string library_load_failure(const std::string& name)
{
    const char* why = ::dlerror();
    return why ? std::string(why) : "cannot load " + name;
}

// The functions of a library opened once for the run, or why it could not be used.
template <class Functions>
struct OpenedLibrary {
    Functions functions{};
    bool complete = false;  // every function was found
    std::string failure;    // why not, for the player

    // The functions when all were found; null otherwise, with why in reason.
    const Functions* get(std::string& reason) const
    {
        if (complete) return &functions;
        reason = failure;
        return nullptr;
    }
};
