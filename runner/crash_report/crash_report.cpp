// Where a process that makes the suite's calls crashed. On a fatal signal the handler writes
// one line per frame of the crashed thread's stack, "<object path>\t<offset in hex>\n", to
// the descriptor it was given, for the runner to name the functions; the signal then ends
// the process as it would have without the handler. Every frame's address is where a call
// returns to, but that of the instruction the signal interrupted, whose line ends in "\tpc".

#include <dlfcn.h>
#include <execinfo.h>
#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace {

int reportDescriptor = -1;

constexpr int fatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int maximumFrames = 64;

// The handler's own stack: a stack overflow leaves no room on the thread's stack.
alignas(16) char handlerStack[64 * 1024];

void writeText(const char* text)
{
    size_t length = std::strlen(text);
    while (length > 0) {
        const ssize_t written = write(reportDescriptor, text, length);
        if (written <= 0) {
            return;
        }
        text += written;
        length -= static_cast<size_t>(written);
    }
}

void writeHex(uintptr_t value)
{
    char digits[2 + 2 * sizeof value + 1];
    char* end = digits + sizeof digits - 1;
    *end = '\0';
    char* first = end;
    do {
        *--first = "0123456789abcdef"[value % 16];
        value /= 16;
    } while (value != 0);
    *--first = 'x';
    *--first = '0';
    writeText(first);
}

uintptr_t interruptedInstruction(const void* context)
{
    const auto* const machine = &static_cast<const ucontext_t*>(context)->uc_mcontext;
#if defined(__x86_64__)
    return static_cast<uintptr_t>(machine->gregs[REG_RIP]);
#elif defined(__aarch64__)
    return static_cast<uintptr_t>(machine->pc);
#else
    static_cast<void>(machine);
    return 0;
#endif
}

void reportFrames(int signal, siginfo_t*, void* context)
{
    const uintptr_t interrupted = interruptedInstruction(context);
    void* frames[maximumFrames];
    const int count = backtrace(frames, maximumFrames);
    for (int i = 0; i < count; ++i) {
        Dl_info info{};
        const auto address = reinterpret_cast<uintptr_t>(frames[i]);
        if (dladdr(frames[i], &info) == 0 || info.dli_fname == nullptr) {
            writeText("?\t");
            writeHex(address);
        } else {
            writeText(info.dli_fname);
            writeText("\t");
            writeHex(address - reinterpret_cast<uintptr_t>(info.dli_fbase));
        }
        writeText(address == interrupted ? "\tpc\n" : "\n");
    }
    // SA_RESETHAND has put the default action back: the signal now ends the process.
    raise(signal);
}

}  // namespace

// Installs the handler for the fatal signals; the report goes to `descriptor`.
extern "C" __attribute__((visibility("default"))) int crash_report_to(int descriptor)
{
    reportDescriptor = descriptor;
    // The first backtrace loads the unwinder, which must not happen inside a handler.
    void* warmUp[1];
    backtrace(warmUp, 1);
    stack_t stack{};
    stack.ss_sp = handlerStack;
    stack.ss_size = sizeof handlerStack;
    if (sigaltstack(&stack, nullptr) != 0) {
        return -1;
    }
    struct sigaction action {};
    action.sa_sigaction = reportFrames;
    action.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_NODEFER | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int signal : fatalSignals) {
        if (sigaction(signal, &action, nullptr) != 0) {
            return -1;
        }
    }
    return 0;
}
