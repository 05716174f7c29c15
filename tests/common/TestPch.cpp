// Builds the tests' precompiled headers; the executable itself is never run.
int main()
{
    return 0;
}
