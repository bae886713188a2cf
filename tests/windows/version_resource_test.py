#!/usr/bin/python3
"""The version resource and the application manifest of Varpoke.exe, read
back from the built program: the version is the one the program itself
prints with --version (under Wine), the manifest asks for no elevation.

VARPOKE_WINDOWS_EXE names the program; VARPOKE_WINE the wine launcher
(default /usr/bin/wine). Exits non-zero, saying what differs, on any fault.
"""
import os
import subprocess
import sys
import unittest
import xml.etree.ElementTree as ElementTree

import pefile

RT_MANIFEST = 24
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPATIBILITY = "{urn:schemas-microsoft-com:compatibility.v1}"
# Windows 7, 8, 8.1, 10 and 11.
SUPPORTED_OS = {
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",
}


def program_path():
    path = os.environ.get("VARPOKE_WINDOWS_EXE", "")
    if not path or not os.path.isfile(path):
        sys.exit("VARPOKE_WINDOWS_EXE must name the built Varpoke.exe (it is %r)" % path)
    return path


def printed_version(path):
    wine = os.environ.get("VARPOKE_WINE", "/usr/bin/wine")
    environment = dict(os.environ, WINEDEBUG="-all")
    run = subprocess.run([wine, path, "--version"], capture_output=True, env=environment,
                         timeout=120, check=False)
    words = run.stdout.decode("ascii", "replace").split()
    if run.returncode != 0 or len(words) != 2 or words[0] != "varpoke":
        sys.exit("Varpoke.exe --version printed %r (exit %d)" % (run.stdout, run.returncode))
    return words[1]


def version_strings(pe):
    strings = {}
    for info in getattr(pe, "FileInfo", []):
        for entry in info:
            if getattr(entry, "Key", b"") == b"StringFileInfo":
                for table in entry.StringTable:
                    strings.update({key.decode(): value.decode() for key, value in table.entries.items()})
    return strings


def manifest_text(pe):
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if kind.id != RT_MANIFEST:
            continue
        for name in kind.directory.entries:
            for language in name.directory.entries:
                data = language.data.struct
                return pe.get_data(data.OffsetToData, data.Size).decode("utf-8")
    return None


class VersionResource(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.path = program_path()
        cls.version = printed_version(cls.path)
        cls.pe = pefile.PE(cls.path)

    def test_strings_name_the_program_and_its_version(self):
        self.assertEqual(version_strings(self.pe), {
            "CompanyName": "the varpoke developers",
            "FileDescription": "Varpoke - sets one SNMP variable on a network device",
            "FileVersion": self.version,
            "InternalName": "Varpoke",
            "LegalCopyright": "MIT License, (c) the varpoke developers",
            "OriginalFilename": "Varpoke.exe",
            "ProductName": "varpoke",
            "ProductVersion": self.version,
        })

    def test_numeric_version_is_the_printed_one(self):
        major, minor = (int(part) for part in self.version.split("."))
        fixed = self.pe.VS_FIXEDFILEINFO[0]
        for most, least in ((fixed.FileVersionMS, fixed.FileVersionLS),
                            (fixed.ProductVersionMS, fixed.ProductVersionLS)):
            self.assertEqual((most >> 16, most & 0xFFFF, least), (major, minor, 0))

    def test_manifest_runs_as_invoker_on_the_supported_systems(self):
        text = manifest_text(self.pe)
        self.assertIsNotNone(text, "no manifest resource")
        manifest = ElementTree.fromstring(text)
        levels = [element.attrib for element in manifest.iter(ASM_V3 + "requestedExecutionLevel")]
        self.assertEqual(levels, [{"level": "asInvoker", "uiAccess": "false"}])
        systems = {element.attrib["Id"] for element in manifest.iter(COMPATIBILITY + "supportedOS")}
        self.assertEqual(systems, SUPPORTED_OS)


if __name__ == "__main__":
    unittest.main(verbosity=2)
