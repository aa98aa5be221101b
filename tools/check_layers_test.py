#!/usr/bin/env python3
"""The layer check on small trees: each rule fails on its fault and passes the allowed form."""
import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402


def run_on(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(text)
        err = io.StringIO()
        with contextlib.redirect_stderr(err), contextlib.redirect_stdout(io.StringIO()):
            code = check_layers.main([root])
        return code, err.getvalue()


class LayerRules(unittest.TestCase):
    CASES = [
        # (what, files, fails, words in the message)
        ("engine includes game", {"engine/a/x.cpp": '#include "game/core/y.h"\n'}, True, "engine includes game/"),
        ("engine includes sdk", {"engine/a/x.h": '#include "sdk/m/y.h"\n'}, True, "engine includes sdk/"),
        ("engine includes render", {"engine/input/x.h": '#include "engine/render/w.h"\n'}, True, "engine/render/"),
        ("render includes render", {"engine/render/x.cpp": '#include "engine/render/w.h"\n'}, False, ""),
        ("engine header exposes Bullet", {"engine/physics/x.h": "#include <btBulletDynamicsCommon.h>\n"}, True, "Bullet"),
        ("engine source uses Bullet", {"engine/physics/x.cpp": "#include <btBulletDynamicsCommon.h>\n"}, False, ""),
        ("sdk includes game", {"sdk/m/x.cpp": '#include "game/ads/y.h"\n'}, True, "sdk includes game/"),
        ("game uses SDL", {"game/core/x.cpp": "#include <SDL.h>\n"}, True, "SDL"),
        ("game uses GL", {"game/core/x.cpp": "#include <GL/gl.h>\n"}, True, "OpenGL"),
        ("game uses SQLite", {"game/core/x.cpp": "#include <sqlite3.h>\n"}, True, "SQLite"),
        ("game uses ImGui", {"game/core/x.cpp": "#include <imgui.h>\n"}, True, "ImGui"),
        ("game uses json and glm", {"game/core/x.h": "#include <nlohmann/json.hpp>\n#include <glm/vec3.hpp>\n"}, False, ""),
        ("game folders in a cycle",
         {"game/a/x.cpp": '#include "game/b/y.h"\n', "game/b/y.h": '#include "game/a/z.h"\n', "game/a/z.h": ""},
         True, "cycle"),
        ("a sub-folder counts as its folder",
         {"game/play/swipe/x.cpp": '#include "game/core/y.h"\n', "game/core/y.h": '#include "game/play/z.h"\n'},
         True, "cycle"),
        ("game folders in a line",
         {"game/a/x.cpp": '#include "game/b/y.h"\n', "game/b/y.h": '#include "game/c/z.h"\n'}, False, ""),
    ]

    def test_each_rule(self):
        for what, files, fails, words in self.CASES:
            with self.subTest(what):
                code, message = run_on(files)
                self.assertEqual(code != 0, fails, message)
                self.assertIn(words, message)


if __name__ == "__main__":
    unittest.main()
