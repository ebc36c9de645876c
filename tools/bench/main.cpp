// TODO: write this program.
int main() { return 0; }
