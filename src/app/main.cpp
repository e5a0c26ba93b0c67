// Placeholder entry point until the run modes exist.
int main()
{
    return 0;
}
