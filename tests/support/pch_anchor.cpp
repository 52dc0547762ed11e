// Anchor for the shared precompiled header of a test group.
