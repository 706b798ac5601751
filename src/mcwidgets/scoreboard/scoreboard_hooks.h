#pragma once

// Links the desktop scoreboard to the launch router, the gallery and the focus space's ticker.
void ConnectScoreBoard();
