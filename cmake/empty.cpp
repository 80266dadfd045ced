// Gives every layer library at least one source while its folder is still empty.
