// Where a process that makes the suite's calls crashed. On a fatal signal the handler writes
// one line per frame of the crashed thread's stack, innermost first, "<object path>\t<offset
// in hex>\n", to the descriptor it was given, for the runner to name the functions; the signal
// then ends the process as it would have without the handler. Every frame's address is where
// a call returns to, but that of the instruction the signal interrupted, whose line ends in
// "\tpc". Of a stack deeper than the frames kept (a recursion without end overflows it) come its
// innermost and its outermost frames, among which the test function's lies, just inside the
// interpreter's, and between them a line "left out\t<count in hex>\n".

#include <dlfcn.h>
#include <signal.h>
#include <ucontext.h>
#include <unistd.h>
#include <unwind.h>

#include <cstdint>
#include <cstring>

namespace {

int reportDescriptor = -1;

constexpr int fatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t innermostKept = 64;
constexpr size_t outermostKept = 1024;
// Beyond any stack a thread can have: a walk that gets there is going round in circles.
constexpr size_t deepestWalked = size_t{1} << 24;

// The return addresses of the walk, innermost first: the first ones, and the last ones in a
// ring. Not on the handler's stack, which has no room for them.
struct Walk {
    uintptr_t innermost[innermostKept];
    uintptr_t outermost[outermostKept];
    size_t depth;
} walk;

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

_Unwind_Reason_Code keepFrame(_Unwind_Context* context, void*)
{
    const uintptr_t address = _Unwind_GetIP(context);
    if (address == 0 || walk.depth == deepestWalked) {
        return _URC_END_OF_STACK;
    }
    if (walk.depth < innermostKept) {
        walk.innermost[walk.depth] = address;
    } else {
        walk.outermost[(walk.depth - innermostKept) % outermostKept] = address;
    }
    ++walk.depth;
    return _URC_NO_REASON;
}

void writeFrame(uintptr_t address, uintptr_t interrupted)
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(address), &info) == 0 || info.dli_fname == nullptr) {
        writeText("?\t");
        writeHex(address);
    } else {
        writeText(info.dli_fname);
        writeText("\t");
        writeHex(address - reinterpret_cast<uintptr_t>(info.dli_fbase));
    }
    writeText(address == interrupted ? "\tpc\n" : "\n");
}

void reportFrames(int signal, siginfo_t*, void* context)
{
    const uintptr_t interrupted = interruptedInstruction(context);
    walk.depth = 0;
    _Unwind_Backtrace(keepFrame, nullptr);
    for (size_t i = 0; i < walk.depth && i < innermostKept; ++i) {
        writeFrame(walk.innermost[i], interrupted);
    }
    if (walk.depth > innermostKept) {
        const size_t outer = walk.depth - innermostKept;
        const size_t kept = outer < outermostKept ? outer : outermostKept;
        if (outer > kept) {
            writeText("left out\t");
            writeHex(outer - kept);
            writeText("\n");
        }
        for (size_t i = outer - kept; i < outer; ++i) {
            writeFrame(walk.outermost[i % outermostKept], interrupted);
        }
    }
    // SA_RESETHAND has put the default action back: the signal now ends the process.
    raise(signal);
}

}  // namespace

// Installs the handler for the fatal signals; the report goes to `descriptor`.
extern "C" __attribute__((visibility("default"))) int crash_report_to(int descriptor)
{
    reportDescriptor = descriptor;
    // The first walk binds the unwinder's calls and sets up what it keeps, which must not
    // happen inside a handler.
    _Unwind_Backtrace(keepFrame, nullptr);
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
