#!/usr/bin/env python3
"""Pavolet beside a bare Direct2D window under Wine, for scripts/bench: the time to the
main window (best of three warm starts), the processor time over a while in a few states
and the resident memory in each. Processor time and memory come from /proc (user plus
system time of every thread of the process, dead ones included; VmRSS). Runs in the Wine
environment scripts/bench exports (WINEPREFIX of the bench prefix, DISPLAY)."""
import os
import subprocess
import sys
import time
from pathlib import Path

WINE = '/usr/lib/wine/wine64'
ROOT = Path(__file__).resolve().parents[2]
PROGRAM = ROOT / 'build/win64/Pavolet.exe'
SHELL = ROOT / 'build/win64/desktop_shell.exe'
BARE = ROOT / 'build/bench-win64/bare_window.exe'
WAIT = ROOT / 'build/bench-win64/window_wait.exe'
TICKS = os.sysconf('SC_CLK_TCK')
VERSION = 1017
SETTLE = 6  # seconds after the start before a state is measured


def run(args, **kw):
    return subprocess.run([WINE] + [str(a) for a in args], capture_output=True, text=True, **kw)


def windows_path(path):
    return run(['winepath', '-w', path]).stdout.strip()


def data_folder():
    appdata = run(['cmd', '/c', 'echo %APPDATA%']).stdout.strip()
    return Path(run(['winepath', '-u', appdata + '\\Pavolet']).stdout.strip())


def gbk_crlf(text):
    return text.replace('\n', '\r\n').encode('gbk')


def write_settings(folder, version, hidemin):
    folder.mkdir(parents=True, exist_ok=True)
    (folder / 'Pavolet.kxs').write_bytes(gbk_crlf(
        f'##Main\nObject{{hidemin({hidemin}),autoboot(0),hideico(0),version({version}),ud("zny!CEYO"),ColorR(38),'
        'ColorG(41),ColorB(54),ColorCaptionR(158),ColorCaptionG(142),ColorCaptionB(250),CrashState(0),'
        'New_Com_Scale(1.000000),New_Com_Fx(false),AppDir("C:\\\\Pavolet.exe"),BuildDate("Jan%201%202026")}\n###'))


def write_component(folder, name, data):
    """Writes the widget file `name` in the data folder's Components with `data`, or removes it
    when `data` is empty."""
    components = folder / 'Components'
    components.mkdir(parents=True, exist_ok=True)
    path = components / name
    if data:
        path.write_bytes(data)
    elif path.exists():
        path.unlink()


def write_notes(folder, count):
    text = ''
    for slot in range(1, count + 1):
        x, y = 40 + 300 * ((slot - 1) % 5), 80 + 200 * ((slot - 1) // 5)
        text += (f'##{slot}\nObject{{x({x}),y({y}),cx(280),cy(140),txt("note%20{slot}"),hover("NULL"),'
                 'launch("NULL"),theme(0),alpha(255),coltxt(1315860),cardsid(0),innerCards("NULL"),'
                 'QuickLaunchCards("NULL"),StatusDescription("NULL"),PathPt("NULL"),iScale(1.000000),'
                 'enable(1)}\n###\n')
    write_component(folder, 'Pavolet_StickyNotes.kxs', gbk_crlf(text) if count else b'')


def write_calendars_and_clocks(folder, count):
    """`count` calendars and as many clocks, in a grid over the screen; none for 0."""
    calendars, clocks = '', ''
    for slot in range(1, 32):
        used = 1 if slot <= count else 0
        x, y = 20 + 240 * ((slot - 1) % 8), 20 + 260 * ((slot - 1) // 8)
        calendars += (f'##{slot}\nObject{{x({x}),y({y}),cx(230),cy(230),launch(NULL),theme(0),alpha(255),'
                      f'coltxt(15698221),enable({used})}}\n###\n')
        clocks += (f'##{slot}\nObject{{x({x}),y({y + 120}),cy(30),launch("NULL"),theme(0),alpha(255),'
                   f'coltxt(16777215),FontFamily("Segoe%20UI%20Black"),enable({used})}}\n###\n')
    for name, text in (('Pavolet_Calendars.kxs', calendars), ('Pavolet_Clocks.kxs', clocks)):
        write_component(folder, name, gbk_crlf(text) if count else b'')


def write_hotbar(folder, shown):
    """The desktop hotbar with its scene (hearts, hunger, experience bar) at rest, or none."""
    text = ('##MC\nObject{x(300),y(300),z(2),tsz(50),Hp(1),custom(0),xpFntSz(12),'
            'xpFnt(Mojang),xpType(0),enable(1)}\n###\n')
    write_component(folder, 'Pavolet_MCWidgets_Hotbar.kxs', gbk_crlf(text) if shown else b'')


def write_scoreboard(folder, rows):
    """The desktop scoreboard with `rows` (text, kind) as its rows (kind 1 a live memory row), or none."""
    text = 'InitObject{y(200),orient(200),enable(1),wid(200),zindex(2)}\n'
    text += ''.join(f'OriObject{{name("{name}"),type({kind})}}\n' for name, kind in rows)
    write_component(folder, 'Pavolet_Universal_Board.kxs', text.replace('\n', '\r\n').encode('utf-8') if rows else b'')


BOARD_TEXT_ROWS = (('计分板', 0), ('尝试右键编辑/新建!', 0), ('拖动可以进行排序~', 0), ('↓试着使用待办事项↓', 0))
# The five rows of a new board: its second shows the memory load.
BOARD_FIRST_ROWS = (('计分板', 0), ('内存使用率', 1), *BOARD_TEXT_ROWS[1:])


def linux_pids(exe_name):
    """The processes of this prefix running exe_name."""
    prefix = os.environ['WINEPREFIX']
    found = []
    for entry in Path('/proc').iterdir():
        if not entry.name.isdigit():
            continue
        try:
            cmdline = (entry / 'cmdline').read_bytes().replace(b'\0', b' ').decode(errors='replace')
            if exe_name.lower() not in cmdline.lower():
                continue
            environ = (entry / 'environ').read_bytes().split(b'\0')
        except OSError:
            continue
        if f'WINEPREFIX={prefix}'.encode() in environ:
            found.append(int(entry.name))
    return found


def end_all(exe_name):
    for pid in linux_pids(exe_name):
        try:
            os.kill(pid, 9)
        except OSError:
            pass


def cpu_seconds(pid):
    fields = Path(f'/proc/{pid}/stat').read_text().rsplit(')', 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def resident_mb(pid):
    for line in Path(f'/proc/{pid}/status').read_text().splitlines():
        if line.startswith('VmRSS:'):
            return int(line.split()[1]) / 1024
    return 0.0


def start_time(window_class, program):
    """Milliseconds to the program's visible window, best of three warm starts."""
    times = []
    for attempt in range(4):
        # The started program shares the output: the figure is the last line.
        lines = run([WAIT, '--end', window_class, windows_path(program)], timeout=120).stdout.split()
        if attempt and lines:
            times.append(float(lines[-1]))
        time.sleep(1)
    return min(times) if times else float('nan')


def measure(program, seconds):
    """Starts the program, lets it settle, and gives its share of one core over `seconds`
    and its resident memory at the end."""
    process = subprocess.Popen([WINE, str(program)], cwd=program.parent, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        time.sleep(SETTLE)
        pids = linux_pids(program.name)
        if not pids:
            return float('nan'), float('nan')
        pid = pids[0]
        before = cpu_seconds(pid)
        time.sleep(seconds)
        used = cpu_seconds(pid) - before
        return 100.0 * used / seconds, resident_mb(pid)
    finally:
        end_all(program.name)
        process.wait()
        time.sleep(1)


def main():
    short = '--short' in sys.argv  # quicker figures while working on them
    idle_seconds, page_seconds = (10, 5) if short else (30, 15)
    folder = data_folder()
    shell = subprocess.Popen([WINE, str(SHELL)], cwd=SHELL.parent, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    try:
        time.sleep(2)
        write_settings(folder, VERSION, 0)
        write_notes(folder, 0)
        ours = start_time('PAVOLET', PROGRAM)
        bare = start_time('PavoletBenchBareWindow', BARE)
        rows = []
        write_settings(folder, VERSION, 1)
        write_notes(folder, 10)
        rows.append((f'main window hidden, ten notes, {idle_seconds} s', *measure(PROGRAM, idle_seconds)))
        write_notes(folder, 0)
        write_calendars_and_clocks(folder, 31)
        rows.append((f'main window hidden, 31 calendars, 31 clocks, {idle_seconds} s',
                     *measure(PROGRAM, idle_seconds)))
        write_calendars_and_clocks(folder, 0)
        write_hotbar(folder, True)
        rows.append((f'main window hidden, hotbar and scene still, {idle_seconds} s', *measure(PROGRAM, idle_seconds)))
        write_hotbar(folder, False)
        write_scoreboard(folder, BOARD_TEXT_ROWS)
        rows.append((f'main window hidden, scoreboard of text rows still, {idle_seconds} s',
                     *measure(PROGRAM, idle_seconds)))
        write_scoreboard(folder, BOARD_FIRST_ROWS)
        rows.append((f'main window hidden, new scoreboard (memory row), {idle_seconds} s',
                     *measure(PROGRAM, idle_seconds)))
        write_scoreboard(folder, ())
        write_settings(folder, VERSION, 0)
        rows.append((f'"Init" page shown, {page_seconds} s', *measure(PROGRAM, page_seconds)))
        write_settings(folder, VERSION - 1, 0)
        rows.append((f'first-run page shown, {page_seconds} s', *measure(PROGRAM, page_seconds)))
        rows.append((f'bare Direct2D window shown, {idle_seconds} s', *measure(BARE, idle_seconds)))
    finally:
        shell.kill()
        end_all(SHELL.name)
        shell.wait()

    print('Pavolet beside a bare 1150 x 720 Direct2D window under Wine')
    print(f'  time to the main window, best of three warm starts: Pavolet {ours:.0f} ms, bare window {bare:.0f} ms, '
          f'ratio {ours / bare:.2f} (goal: at most 1.5)')
    print(f'  {"state":<60} {"CPU, % of a core":>17} {"resident MB":>12}')
    for name, cpu, rss in rows:
        print(f'  {name:<60} {cpu:>17.2f} {rss:>12.0f}')
    print('  goals: hidden with ten notes at most 0.2 %, hidden with 31 calendars and 31 clocks near 0 %,')
    print('  hidden with the hotbar and its scene still near 0 %, hidden with a scoreboard of text rows near 0 %,')
    print('  "Init" at most 0.5 %, first-run page at most 15 %;')
    print('  resident memory hidden with ten notes at most the bare window\'s + 40 MB')


if __name__ == '__main__':
    main()
