// An empty function with no effect; calling it does nothing.
void kyvernViewerPlaceholder() {}
