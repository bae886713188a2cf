/* The lower bound of any run: a static program that starts and exits. */
int main(void) { return 0; }
