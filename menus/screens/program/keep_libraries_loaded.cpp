// Sanitizer builds only: libraries that SDL and the GL driver open at run time stay mapped until
// the process ends. Closed at shut-down, they would leave what they keep for the life of the
// process pointing into unmapped code, which the leak checker can neither name nor suppress;
// held, a leak that starts in our code is still reported with its whole stack.
extern "C" int dlclose(void*)
{
    return 0;
}

// The run-time's tracking of blocks from __tls_get_addr guesses each block's start from a header
// layout glibc no longer has; for a block that happens to sit 16 bytes into a page it reads a
// malloc size as the start, and the leak checker's tracer faults scanning from there. The blocks
// stay reachable through the thread's own vector of them, so nothing is lost without it.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
