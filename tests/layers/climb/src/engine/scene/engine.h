// Stands in for the scene's header.
