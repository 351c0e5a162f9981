"""Writes the map files of the demo story (code page 932, CR LF) into content/demo/map/.

Run by hand after changing a layout (`/usr/bin/python3 maps.py`); the maps are committed.
Each map is laid out on a grid: layer 1 the floor, layer 2 walls and furniture, layer 3
what hangs over the actors, a collision grid, and the build pieces of tall furniture.

The lab's four variants share the room, its doors at (7, 5), (17, 5) and (15, 20), and
the table whose cells (11..13, 7..8) stay clear for the board game laid on it. The
students' room has its door at (1, 6) and keeps (6..7, 12..14) clear for the low table.
The professor's room has its door at (8, 6).
"""

import os
import sys

import tiles as T

MAP_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "map")


class Grid:
    def __init__(self, width, height, chip):
        self.width, self.height, self.chip = width, height, chip
        self.layers = [[-1] * (width * height) for _ in range(3)]
        self.collision = [0] * (width * height)
        self.pieces = []

    def put(self, layer, x, y, tile, blocked=None):
        index = x + y * self.width
        self.layers[layer - 1][index] = tile
        if blocked is not None:
            self.collision[index] = 1 if blocked else 0

    def fill(self, layer, x0, y0, x1, y1, tile, blocked=None):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(layer, x, y, tile, blocked)

    def block(self, x, y, blocked=True):
        self.collision[x + y * self.width] = 1 if blocked else 0

    def piece(self, x, y, columns):
        """Tall furniture from the tileset's piece rows, standing on cell (x, y); its
        cells on the floor row are blocked."""
        first, last = columns
        self.pieces.append((x + y * self.width, T.PIECE_TOP, first, T.PIECE_BOTTOM, last))
        for dx in range(last - first + 1):
            self.block(x + dx, y)

    def text(self):
        lines = ["<STATUS>", "X\t= %d" % self.width, "Y\t= %d" % self.height,
                 "CHIP\t= %s" % self.chip, "</STATUS>"]
        for number, layer in enumerate(self.layers, start=1):
            lines.append("<LAYER%d>" % number)
            lines.extend(str(value) for value in layer)
            lines.append("</LAYER%d>" % number)
        lines.append("<COLLISION>")
        lines.extend(str(value) for value in self.collision)
        lines.append("</COLLISION>")
        lines.append("<BUILD>")
        lines.append("NUM\t= %d" % len(self.pieces))
        for mas, top, left, bottom, right in self.pieces:
            lines += ["MAS\t= %d" % mas, "TOP\t= %d" % top, "LFT\t= %d" % left,
                      "BTM\t= %d" % bottom, "RIT\t= %d" % right]
        lines.append("</BUILD>")
        return "\r\n".join(lines) + "\r\n"


def room(grid, left, top, right, bottom, doors_top=(), door_bottom=None, windows=()):
    """A room whose walls run along the given cells: `top` is the wall's top edge row,
    followed by two rows of wall face; `bottom` the bottom wall row. Doors in the top
    wall sit on the lower face row; a door in the bottom wall is a gap in it."""
    face, base = top + 1, top + 2
    grid.fill(2, left, top, right, top, T.WALL_TOP, True)
    grid.fill(2, left + 1, face, right - 1, face, T.WALL, True)
    grid.fill(2, left + 1, base, right - 1, base, T.WALL_BASE, True)
    grid.fill(2, left, top, left, bottom, T.WALL_TOP, True)
    grid.fill(2, right, top, right, bottom, T.WALL_TOP, True)
    grid.fill(2, left, bottom, right, bottom, T.WALL_TOP, True)
    grid.fill(1, left + 1, base + 1, right - 1, bottom - 1, T.FLOOR, False)
    grid.fill(1, left + 1, base + 1, right - 1, base + 1, T.SHADOW)
    for x in windows:
        grid.put(2, x, face, T.WINDOW)
        # the window's light on the floor in front of it, over what stands there
        grid.put(3, x, base + 1, T.SUN_NEAR)
        grid.put(3, x, base + 2, T.SUN_FAR)
    for x in doors_top:
        grid.put(2, x, face, T.DOOR_UPPER)
        grid.put(2, x, base, T.DOOR, False)
        grid.put(3, x, top, T.LINTEL)
    if door_bottom is not None:
        grid.put(2, door_bottom, bottom, -1, False)
        grid.put(1, door_bottom, bottom, T.FLOOR_ALT)


# Seats at the lab table, by PlayerIndex (the scripts place the players here).
SEATS_EIGHT = [(10, 6, T.CHAIR_DOWN), (12, 6, T.CHAIR_DOWN), (14, 6, T.CHAIR_DOWN),
               (15, 8, T.CHAIR_LEFT), (14, 10, T.CHAIR_UP), (12, 10, T.CHAIR_UP),
               (10, 10, T.CHAIR_UP), (9, 8, T.CHAIR_RIGHT)]
NINTH_SEAT = (9, 7, T.CHAIR_RIGHT)
SEATS_SWAPPED = [(11, 6, T.CHAIR_DOWN), (13, 6, T.CHAIR_DOWN), (15, 7, T.CHAIR_LEFT),
                 (15, 8, T.CHAIR_LEFT), (13, 10, T.CHAIR_UP), (11, 10, T.CHAIR_UP),
                 (9, 8, T.CHAIR_RIGHT), (9, 7, T.CHAIR_RIGHT)]


def lab(seats, board=False, wrecked=False):
    grid = Grid(25, 21, "lab.bmp")
    room(grid, 0, 3, 24, 20, doors_top=(7, 17), door_bottom=15, windows=(3, 10, 12, 14, 21))
    # a rug under the table, the table itself
    grid.fill(1, 8, 6, 16, 11, T.RUG)
    grid.fill(2, 10, 7, 14, 8, T.TABLE, True)
    grid.fill(2, 10, 9, 14, 9, T.TABLE_EDGE, True)
    grid.fill(3, 10, 7, 14, 9, -1)  # no window light over the table: the board stays in sight
    for x, y, tile in seats:
        grid.put(2, x, y, T.CHAIR_FALLEN if wrecked and (x + y) % 3 == 0 else tile, True)
    # the computers along the left wall, the sofa on the right, shelves and lockers
    for y in (9, 11, 13):
        grid.put(2, 1, y, T.DESK, True)
    grid.fill(2, 23, 12, 23, 14, T.SOFA, True)
    grid.piece(2, 6, T.SHELF_WIDE)
    grid.piece(4, 6, T.SHELF)
    grid.piece(20, 6, T.LOCKER)
    grid.piece(21, 6, T.LOCKER)
    grid.piece(23, 6, T.PLANT)
    grid.piece(1, 19, T.PLANT)
    grid.piece(23, 19, T.PLANT)
    if board:
        # the whiteboard stands in front of the table with the board game's stand below it
        grid.piece(11, 13, T.WHITEBOARD)
        grid.fill(2, 11, 15, 13, 15, T.BOARD_MID, True)
        grid.put(2, 11, 15, T.BOARD_LEFT)
        grid.put(2, 13, 15, T.BOARD_RIGHT)
    if wrecked:
        for x, y in ((6, 9), (7, 12), (17, 11), (18, 14), (11, 12), (5, 15)):
            grid.put(1, x, y, T.PAPERS)
        grid.put(2, 8, 13, T.CHAIR_FALLEN, True)
        grid.put(2, 16, 12, T.CHAIR_FALLEN, True)
    return grid


def students_room():
    grid = Grid(16, 18, "indoor.bmp")
    room(grid, 0, 4, 15, 17, doors_top=(1,), windows=(5, 9, 12))
    grid.fill(1, 3, 10, 10, 16, T.FLOOR_ALT)  # tatami where the low table stands
    grid.piece(3, 7, T.SHELF_WIDE)
    grid.piece(13, 7, T.PLANT)
    grid.piece(14, 7, T.LOCKER)
    for x in (11, 12, 13):
        grid.put(2, x, 10, T.DESK, True)
    grid.fill(2, 14, 12, 14, 14, T.SOFA, True)
    grid.put(2, 1, 15, T.SOFA, True)
    grid.put(2, 1, 16, T.SOFA, True)
    return grid


def professors_room():
    grid = Grid(14, 15, "indoor.bmp")
    room(grid, 0, 4, 13, 14, doors_top=(8,), windows=(3, 11))
    grid.fill(1, 2, 9, 7, 12, T.RUG)
    grid.piece(1, 7, T.SHELF_WIDE)
    grid.piece(3, 7, T.SHELF_WIDE)
    grid.piece(5, 7, T.CLOCK)
    grid.piece(12, 7, T.PLANT)
    grid.fill(2, 3, 9, 6, 9, T.DESK, True)
    grid.put(2, 5, 8, T.CHAIR_DOWN, True)
    grid.fill(2, 10, 10, 10, 12, T.SOFA, True)
    grid.fill(2, 3, 11, 5, 11, T.TABLE, True)
    return grid


def canteen():
    grid = Grid(22, 16, "indoor.bmp")
    room(grid, 0, 1, 21, 15, windows=(3, 6, 9, 12, 15, 18), door_bottom=10)
    grid.fill(2, 2, 4, 19, 4, T.COUNTER, True)
    for x0 in (3, 9, 15):
        for y in (7, 11):
            grid.fill(2, x0, y, x0 + 3, y, T.TRAY_TABLE, True)
            for x in range(x0, x0 + 4):
                grid.put(2, x, y - 1, T.CHAIR_DOWN, True)
                grid.put(2, x, y + 1, T.CHAIR_UP, True)
    grid.piece(1, 4, T.PLANT)
    grid.piece(20, 4, T.PLANT)
    return grid


def corridor():
    grid = Grid(30, 12, "lab.bmp")
    room(grid, 0, 2, 29, 11, doors_top=(6, 14, 22), windows=(3, 10, 18, 26))
    grid.fill(1, 1, 5, 28, 10, T.FLOOR_ALT)
    grid.fill(1, 1, 5, 28, 5, T.SHADOW)
    for x in (9, 11, 12, 25):
        grid.piece(x, 5, T.LOCKER)
    grid.piece(17, 5, T.PLANT)
    grid.piece(28, 10, T.PLANT)
    grid.piece(1, 10, T.SHELF)
    grid.fill(2, 2, 10, 4, 10, T.SOFA, True)
    return grid


def campus(ending=False):
    grid = Grid(26, 20, "campus.bmp")
    grid.fill(1, 0, 0, 25, 19, T.FLOOR_ALT)
    # the building along the top, its entrance at (12, 4)
    grid.fill(2, 0, 0, 25, 2, T.WALL_DARK, True)
    grid.fill(2, 0, 3, 25, 3, T.WALL, True)
    grid.fill(2, 0, 4, 25, 4, T.WALL_BASE, True)
    for x in (3, 7, 17, 21):
        grid.put(2, x, 3, T.WINDOW)
    grid.put(2, 12, 3, T.DOOR_UPPER)
    grid.put(2, 12, 4, T.DOOR, False)
    grid.put(2, 13, 3, T.DOOR_UPPER)
    grid.put(2, 13, 4, T.DOOR, False)
    # paths: from the entrance down, and across
    grid.fill(1, 11, 5, 14, 19, T.PATH)
    grid.fill(1, 0, 11, 25, 12, T.PATH)
    grid.fill(1, 0, 5, 25, 5, T.FLOOR)
    # a fountain on the right lawn
    grid.fill(2, 19, 15, 21, 17, T.WATER, True)
    for x, y in ((3, 7), (7, 7), (3, 15), (7, 16), (17, 7), (22, 7)):
        grid.piece(x, y, T.TREE)
    for x in (10, 15):
        grid.piece(x, 10, T.LAMP)
        grid.piece(x, 14, T.LAMP)
    for x in (5, 6, 18, 19):
        grid.put(2, x, 10, T.BENCH, True)
    grid.piece(24, 6, T.VENDING)
    flowers = [(1, 9), (2, 9), (9, 8), (16, 9), (23, 14), (24, 14), (2, 18), (9, 17)]
    if ending:
        flowers += [(x, 18) for x in range(0, 11)] + [(x, 18) for x in range(15, 26)]
        grid.put(2, 16, 15, T.BENCH, True)
        grid.put(2, 17, 15, T.BENCH, True)
    for x, y in flowers:
        grid.put(1, x, y, T.FLOWERS)
    return grid


MAPS = {
    "研究室（８人椅子）.txt": lambda: lab(SEATS_EIGHT),
    "研究室（９人椅子）.txt": lambda: lab(SEATS_EIGHT + [NINTH_SEAT]),
    "研究室（８人椅子大惨事）.txt": lambda: lab(SEATS_EIGHT, wrecked=True),
    "研究室（ボードを前に）.txt": lambda: lab(SEATS_EIGHT + [NINTH_SEAT], board=True),
    "研究室（ボードを前に／席替え）.txt": lambda: lab(SEATS_SWAPPED, board=True),
    "学生部屋.txt": students_room,
    "教授部屋.txt": professors_room,
    "食堂.txt": canteen,
    "校舎内廊下.txt": corridor,
    "大学構内.txt": lambda: campus(False),
    "大学構内ED.txt": lambda: campus(True),
}


def main(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    for name, make in MAPS.items():
        with open(os.path.join(out_dir, name), "wb") as out:
            out.write(make().text().encode("cp932"))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else MAP_DIR)
