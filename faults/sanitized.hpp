#pragma once

// Wrong code that the sanitizer build reports, for the faults that show how a sanitizer report
// reaches the item of the call that made it. Without the sanitizers, the read goes unnoticed
// and the division ends the call by SIGFPE.

namespace planted {

void readPastAHeapBlock();     // AddressSanitizer: heap-buffer-overflow
void divideAnIntegerByZero();  // UndefinedBehaviorSanitizer: division by zero

}  // namespace planted
