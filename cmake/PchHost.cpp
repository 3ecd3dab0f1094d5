// The one source of the targets that make the tree's precompiled Qt headers.
int main() { return 0; }
