// Sanitizer builds only: libraries that SDL and the GL driver open at run time stay mapped until
// the process ends. Closed at shut-down, they would leave what they keep for the life of the
// process pointing into unmapped code, which the leak checker can neither name nor suppress;
// held, a leak that starts in our code is still reported with its whole stack.
extern "C" int dlclose(void*)
{
    return 0;
}
