// Least forms of what other components provide; each is replaced by the component's own.

// The program always runs as an application (set by the entry function).
int IsGuiApp() { return 1; }
