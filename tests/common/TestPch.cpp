// Builds the tests' precompiled headers; its object is never linked.
