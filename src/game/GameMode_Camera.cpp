// Game mode: mouse camera control.
