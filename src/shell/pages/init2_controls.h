#pragma once

#include <windows.h>
#include <d2d1.h>

#include <functional>
#include <string>

#include "ui/controls/kestrix_control.h"

// The two classic controls of the "Init2" page, drawn with Direct2D: the hover-growing
// side slate and the notification card ("bar": a row with a square, title and text;
// "block": a tile whose body a callback paints, under a title band).

class SortSlate : public Kestrix::KestrixControl {
public:
    int slateX = 0, slateY = 0, slateWidth = 0, slateHeight = 0;
    int frame = 0;  // 0 to 10
    int animating = 0;

    int HandleMouse() override;
    virtual void Draw(HWND window, ID2D1RenderTarget* target);
    // Stores the window, then draws.
    virtual void AttachAndDraw(HWND window, ID2D1RenderTarget* target);
};

using NotificationBodyPainter = std::function<void(HWND, ID2D1RenderTarget*, int x, int y, int width, int height)>;

struct NotificationBlock {
    std::function<void()> onClick;
    NotificationBodyPainter paintBody;
    std::wstring title;
    std::wstring text;
};

class NewUINotification : public Kestrix::KestrixControl {
public:
    std::wstring title;
    std::wstring text;  // one or two lines
    int index = -1;     // place among the user's notifications
    int cardX = 0, cardY = 0, cardWidth = 0, cardHeight = 0;
    int frame = 0;      // hover 0 to 10, or the entrance countdown from 30
    int animating = 0;  // 1 while frame moves (one share of gAnimationCount)
    int entering = 0;   // 1 while the entrance slide runs
    // The click function is the base control's onClick.
    std::wstring style;  // "bar" or "block"
    NotificationBodyPainter paintBody;

    NewUINotification(std::wstring title, std::wstring text, std::function<void()> click);
    explicit NewUINotification(NotificationBlock block);

    int HandleMouse() override;
    virtual void Draw(HWND window, ID2D1RenderTarget* target);
    virtual void AttachAndDraw(HWND window, ID2D1RenderTarget* target);
    // Starts the entrance slide: 30 paints from the right.
    void Enter();
};

// A "block"'s body: the callback, then the title band with its title and text.
void PaintNotificationBody(const NewUINotification& card, HWND window, ID2D1RenderTarget* target, int x, int y,
                           int width, int height);
