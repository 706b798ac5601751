#pragma once

// Resource ids shared by the resource script and the code.
#define IDS_APP_TITLE 103
#define IDC_PAVOLET 109
#define IDI_PAVOLET 132
#define IDB_BANNER 133
#define IDB_PLANK 134
#define IDR_ICON_FONT 141
#define IDM_ACCEL_HELP 104
