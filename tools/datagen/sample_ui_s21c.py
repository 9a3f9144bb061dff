"""The parts of a tree control's item and the outline pictures they name.

Imported by sample_ui.py where the tree layouts are built: gives them TREE_ITEM_PARTS and adds
the pictures to its PLAYER_PICTURES (written as PNG by the generator).
"""
import sys

# The running sample_ui (imported as a module, or run as the program).
ui = sys.modules.get("sample_ui") or sys.modules["__main__"]

# One outline step: the markers are 12 x 16, the row boards 96 x 16. The interface's pictures
# are opaque: the markers are drawn on the colour key (magenta), which leaves the rows behind
# showing through, and without smoothing so no edge pixel mixes with the key.
_KEY = "xc:#FF00FF"
_STEP, _ROW, _BOARD = 12, 16, 96
_MID_X, _MID_Y = _STEP // 2 - 1, _ROW // 2
_INK = "#303848"


def _marker(*draws):
    arguments = ["-size", f"{_STEP}x{_ROW}", _KEY, "+antialias", "-stroke", _INK, "-fill", "none"]
    for d in draws:
        arguments += ["-draw", d]
    return arguments


def _expander(sign_draws):
    box = "rectangle 1,%d %d,%d" % (_MID_Y - 5, 11, _MID_Y + 5)
    return (["-size", f"{_STEP}x{_ROW}", _KEY, "+antialias", "-fill", "#E8ECF0", "-stroke", _INK, "-draw", box]
            + [a for d in sign_draws for a in ("-draw", d)])


def _board(fill):
    return ["-size", f"{_BOARD}x{_ROW}", _KEY, "+antialias", "-fill", fill, "-stroke", "none",
            "-draw", "rectangle 0,1 %d,%d" % (_BOARD - 1, _ROW - 2)]


_MINUS = "line 4,%d 8,%d" % (_MID_Y, _MID_Y)
_PLUS = "line 6,%d 6,%d" % (_MID_Y - 2, _MID_Y + 2)
TREE_PICTURES = [
    # The expander of an item with children: closed (+) and open (-).
    ("ui/tree/tree_closed.dds", _expander([_MINUS, _PLUS])),
    ("ui/tree/tree_open.dds", _expander([_MINUS])),
    # The connector of a child: the last child's corner, and a branch when a sibling follows.
    ("ui/tree/tree_last.dds", _marker("line %d,0 %d,%d" % (_MID_X, _MID_X, _MID_Y),
                                      "line %d,%d %d,%d" % (_MID_X, _MID_Y, _STEP - 1, _MID_Y))),
    ("ui/tree/tree_branch.dds", _marker("line %d,0 %d,%d" % (_MID_X, _MID_X, _ROW - 1),
                                        "line %d,%d %d,%d" % (_MID_X, _MID_Y, _STEP - 1, _MID_Y))),
    # The vertical line an item draws at each level that continues past it.
    ("ui/tree/tree_line.dds", _marker("line %d,0 %d,%d" % (_MID_X, _MID_X, _ROW - 1))),
    # The row boards: plain and selected.
    ("ui/tree/tree_board.dds", _board("#B8C0D0")),
    ("ui/tree/tree_board_on.dds", _board("#E8C878")),
]
ui.PLAYER_PICTURES.extend(TREE_PICTURES)


def _toggle(name, w, off, on, inner=""):
    """An image toggle button: every state of a side shows the same picture."""
    images = "".join(f' imagename{i}="tree\\{off}"' for i in range(1, 6))
    on_images = "".join(f' onimagename{i}="tree\\{on}"' for i in range(1, 6))
    return (f'<Object class="UIImageToggleButton" name="{name}" x="0" y="0" width="{w}" height="{_ROW}">'
            f"<UIImageButton{images} /><UIImageToggleButton{on_images} />{inner}</Object>")


def _board_text(name):
    """The row's text, on its board."""
    return (f'<Object class="UIStaticTextOptional" name="{name}" x="4" y="1" width="{_BOARD - 8}" height="{_ROW - 2}">'
            f'<UIStaticText text="" aligntype="0">{ui.FONT}</UIStaticText></Object>')


TREE_ITEM_PARTS = (
    _toggle("markerParent", _STEP, "tree_closed.dds", "tree_open.dds")
    + _toggle("boardParent", _BOARD, "tree_board.dds", "tree_board_on.dds", _board_text("boardParentText"))
    + _toggle("markerChild", _STEP, "tree_last.dds", "tree_branch.dds")
    + _toggle("boardChild", _BOARD, "tree_board.dds", "tree_board_on.dds", _board_text("boardChildText"))
    + f'<Object class="UIWallpaper" name="markerLine" x="0" y="0" width="{_STEP}" height="{_ROW}">'
      # The class element holds the wallpaper element.
      '<UIWallpaper><UIWallpaper wallpaperfilename="tree\\tree_line.dds" usecolorkey="1" colorkey="255 255 0 255" />'
      "</UIWallpaper></Object>")
