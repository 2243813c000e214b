// Stands in for a module library that has no sources yet.
