// The library of resource files has no code of its own: Qt's resource compiler adds it. A static
// library needs one source, and this is it.
