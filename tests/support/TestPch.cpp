// The holder of the test programs' precompiled headers; it tests nothing.
int main()
{
    return 0;
}
