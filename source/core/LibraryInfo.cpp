// Placeholder translation unit so the library links before its first classes land.
