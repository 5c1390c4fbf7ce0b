#include <cstdlib>
#include <exception>

// Replaces libstdc++'s default terminate handler, which writes the demangled exception type to a
// stderr the host does not have and links the whole demangler. Every export catches everything
// (RunExport), so reaching terminate is a bug either way: end the process as the default does.
namespace __gnu_cxx {
void __verbose_terminate_handler() {
    std::abort();
}
}  // namespace __gnu_cxx
