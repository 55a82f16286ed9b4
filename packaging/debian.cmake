# The Debian package (`cpack -G DEB` in the build folder; ./scripts/package makes it from a clean
# build): everything the install rules lay out, under /usr. A build configured for the prefix /usr
# puts the beat detector in the multiarch library folder, as Debian does; for another prefix it
# goes to /usr/lib/pulserun, which CPack then follows with a needless ldconfig call.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pulserun)
set(CPACK_PACKAGE_VENDOR "The Pulse Run developers")
set(PULSERUN_MAINTAINER "The Pulse Run developers <pulserun@example.org>"
    CACHE STRING "The Debian package's maintainer, a name and an e-mail address")
set(CPACK_PACKAGE_CONTACT "${PULSERUN_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "music rhythm runner game")
# Debian's long description, after the summary line: paragraphs of lines that CPack indents, with
# "." for an empty line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A runner dashes down a track in step with a song, and every beat of the music
stands on the track as a star. Steer into each star as you reach it: right on
it is a Perfect, close is a Good. Crowd dancers cross in front of the stars,
and touching one ends the run unless a soda can's shield takes the hit; a full
star meter starts a fever in which the dancers are knocked over for points.
.
The game ships its own songs, imports your own music (WAV, OGG, FLAC or MP3)
by finding its beats, and calibrates the audio's delay. It plays with the
mouse, a touch screen, the keyboard or a gamepad, and its command line also
plays it headless for tests, replays and benchmarks.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://pulserun.github.io/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The Debian revision of the package, which the changelog's first entry must carry.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # pulserun_<version>-<revision>_<architecture>.deb
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The libraries the program and its beat detector link are found by dpkg-shlibdeps. Named here
# are only what it cannot see, read or loaded by name while the game runs: the DejaVu fonts of the
# interface, and OpenGL (through GLX) and EGL, which libepoxy and SDL open with dlopen.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1, libegl1")
# The package's folders belong to root and are not writable by others, whatever the umask of the
# machine that made it.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
