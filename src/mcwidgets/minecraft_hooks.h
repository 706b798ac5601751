#pragma once

// Fills the hooks through which the rest of the program reaches the Minecraft-themed
// screens: the router's chest and bed commands, the bed mask's click and key handlers and
// the sticky notes' block-style button. Called once at start-up.
void ConnectMinecraftWidgets();
