// Game mode: the actor context menu.
