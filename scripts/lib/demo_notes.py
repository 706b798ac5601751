#!/usr/bin/env python3
"""Writes three sticky notes for the demo of scripts/run into a notes file that does not exist yet,
left of where the main window opens on a 1920 x 1080 desktop."""
import sys
from pathlib import Path


def escape(text):
    return text.replace(' ', '%20').replace('\n', '%10')


def section(slot, x, y, text, theme, colour=0x141414):
    return (f'##{slot}\nObject{{x({x}),y({y}),cx(280),cy(140),txt("{escape(text)}"),hover("NULL"),'
            f'launch("NULL"),theme({theme}),alpha(255),coltxt({colour}),cardsid(0),innerCards("NULL"),'
            f'QuickLaunchCards("NULL"),StatusDescription("NULL"),PathPt("NULL"),iScale(1.000000),'
            f'enable(1)}}\n###\n')


def main(path):
    target = Path(path)
    if target.exists():
        return
    target.parent.mkdir(parents=True, exist_ok=True)
    text = (section(1, 50, 200, '欢迎使用 Pavolet\n这是一张便签', 10) +
            section(2, 50, 400, '拖动便签的顶部可以移动它\n拖动边缘可以调整大小', 0) +
            section(3, 50, 600, 'Pavolet 演示', 1, 0xF4F4F4))
    target.write_bytes(text.replace('\n', '\r\n').encode('gbk'))


if __name__ == '__main__':
    main(sys.argv[1])
