"""The tile numbers of the three tilesets, shared by the tileset painter and the map writer.

Every tileset is 8 tiles a row, 8 rows (256 x 256). Rows 0-5 hold single ground and
furniture tiles; rows 6-7 hold the tall furniture that maps place as build pieces, one
column (or a block of columns) per piece, top tile in row 6 and bottom tile in row 7.
"""

# Single tiles (number = row * 8 + column), the same numbers in every tileset where the
# tileset has such a thing; each painter fills the ones it has.
FLOOR = 0            # main floor (wood in the lab, paving outside, boards indoors)
FLOOR_ALT = 1        # second floor (corridor tiles, grass, tatami)
RUG = 2              # rug / lawn edge / carpet
WALL_TOP = 3         # top edge of a wall seen from above
WALL = 4             # wall face
WALL_BASE = 5        # wall face with its skirting board, the row actors stand below
DOOR_UPPER = 6       # upper half of a door in the wall face
DOOR = 7             # lower half of a door: the door cell itself
WINDOW = 8           # window in the wall face
TABLE = 9            # table top
TABLE_EDGE = 10      # table front edge (bottom row of a table)
CHAIR_UP = 11        # chair seen from behind (its sitter faces up)
CHAIR_DOWN = 12      # chair seen from the front (its sitter faces down)
CHAIR_LEFT = 13
CHAIR_RIGHT = 14
CHAIR_FALLEN = 15
DESK = 16            # desk with a computer
SOFA = 17
BOARD_LEFT = 18      # the board game's board lying on the floor stand in front of the table
BOARD_MID = 19
BOARD_RIGHT = 20
LINTEL = 21          # overhead: the top of a door frame, drawn over actors
SHADOW = 22          # floor with a wall's shadow
PAPERS = 23          # floor with scattered papers
TREE_TOP = 24        # overhead canopy (campus)
PATH = 25            # path stones (campus)
FLOWERS = 26
BENCH = 27
WATER = 28
COUNTER = 29         # canteen counter
TRAY_TABLE = 30      # canteen table with trays
WALL_DARK = 31       # the dark outside of a building
SUN_NEAR = 32        # overhead: sunlight through a window, on the floor just below it
SUN_FAR = 33         # overhead: the same light a row further on, fainter

# Build pieces: (first column, last column) in rows 6..7 of the tileset.
PIECE_TOP, PIECE_BOTTOM = 6, 7
SHELF = (0, 0)       # bookshelf, 1 wide, 2 high
SHELF_WIDE = (1, 2)  # double bookshelf
PLANT = (3, 3)
LOCKER = (4, 4)
WHITEBOARD = (5, 7)  # whiteboard on a stand, 3 wide
TREE = (0, 1)        # campus: a tree, 2 wide
LAMP = (2, 2)        # campus: a street lamp
VENDING = (4, 4)     # indoor: a vending machine
CLOCK = (5, 5)       # indoor: a standing clock (where the lab has its whiteboard)
