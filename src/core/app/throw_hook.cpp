// Captures the stack at every throw made through this binary, so an error that is
// caught far away (event loop, coroutine) is still logged with where it came from.
#include <dlfcn.h>

#include <typeinfo>

namespace kivorel {
void recordThrowTrace();
void linkThrowHook() { }
} // namespace kivorel

extern "C" {

using CxaThrow = void (*)(void *, std::type_info *, void (*)(void *));

[[noreturn]] void __cxa_throw(void *exception, std::type_info *type, void (*destructor)(void *))
{
    static CxaThrow original = reinterpret_cast<CxaThrow>(dlsym(RTLD_NEXT, "__cxa_throw"));
    kivorel::recordThrowTrace();
    original(exception, type, destructor);
    __builtin_unreachable();
}
}
