# The Debian package: `./run package`, or `cpack -G DEB` in the build folder,
# makes pc_<version>_<arch>.deb there.
#
# Installed layout:
#   /usr/libexec/pc/pc, Report, pcdb   the programs (install() rules of their
#                                folders); not on the PATH, where Free Pascal
#                                manages /usr/bin/pc as an alternative
#   /usr/bin/pc-start            starts pc in the user's working folder
#   /usr/bin/pc-probe            writes a PC's hardware description for pcdb hardware
#   /usr/bin/pc-report           Report (a link)
#   /usr/bin/pc-db               pcdb (a link)
#   /usr/share/pc/Report/        Report (a link) and the templates: what pc
#                                expects in "Report" beside its current
#                                folder; pc-start links it in
#   /usr/share/man/man1/         manual pages of the four commands
#   /usr/share/doc/pc/           copyright, changelog, the backup guide, the
#                                hardware files' description and the manual
#                                (pc also carries it built in)
#   /usr/lib/systemd/system/     the nightly backup service and its timer,
#                                enabled by the administrator, never by the
#                                package
#   /usr/share/applications, /usr/share/icons/hicolor   menu entries, icons
# pc writes the report's data file into its Report folder, so the installed
# folder, which no user may write, is linked into each user's folder file by
# file rather than used as it stands.

set(PC_PACKAGING_DIR ${PC_SOURCE_DIR}/packaging)
set(PC_PACKAGE_MAINTAINER "pc maintainers <pc@example.com>"
    CACHE STRING "Maintainer of the Debian package: name <address>")

# A symbolic link LINK (relative to the prefix) to TARGET. TARGET is relative
# to the link's folder, so the link holds in the package's staging folder and
# after installation alike.
function(pc_install_link target link)
  install(CODE "
    set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${link}\")
    message(STATUS \"Installing: \${link}\")
    get_filename_component(folder \"\${link}\" DIRECTORY)
    file(MAKE_DIRECTORY \"\${folder}\")
    file(CREATE_LINK \"${target}\" \"\${link}\" SYMBOLIC)
  ")
endfunction()

# FILE installed into DESTINATION as FILE.gz, compressed as Debian wants
# manual pages and changelogs: at -9, without a name or time stamp, so that
# two builds of the same sources make the same package.
function(pc_install_gzipped file destination)
  get_filename_component(name "${file}" NAME)
  install(CODE "
    set(folder \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}\")
    message(STATUS \"Installing: \${folder}/${name}.gz\")
    file(MAKE_DIRECTORY \"\${folder}\")
    execute_process(COMMAND gzip -9 -n -c \"${file}\" OUTPUT_FILE \"\${folder}/${name}.gz\"
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR \"gzip ${file}: \${status}\")
    endif()
    file(CHMOD \"\${folder}/${name}.gz\" FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  ")
endfunction()

install(PROGRAMS ${PC_PACKAGING_DIR}/pc-start ${PC_PACKAGING_DIR}/pc-probe DESTINATION bin)
pc_install_link(../${PC_PROGRAM_DIR}/Report bin/pc-report)
pc_install_link(../${PC_PROGRAM_DIR}/pcdb bin/pc-db)

file(GLOB pc_templates CONFIGURE_DEPENDS ${PC_SOURCE_DIR}/templates/*.rtf)
install(FILES ${pc_templates} DESTINATION share/pc/Report)
pc_install_link(../../../${PC_PROGRAM_DIR}/Report share/pc/Report/Report)

foreach(page pc-start pc-report pc-db pc-probe)
  pc_install_gzipped(${PC_PACKAGING_DIR}/man/${page}.1 share/man/man1)
endforeach()

install(FILES ${PC_PACKAGING_DIR}/copyright ${PC_SOURCE_DIR}/docs/backup.md ${PC_SOURCE_DIR}/docs/hardware-files.md
        DESTINATION share/doc/pc)
pc_install_gzipped(${PC_PACKAGING_DIR}/changelog share/doc/pc)
file(GLOB pc_manual CONFIGURE_DEPENDS ${PC_SOURCE_DIR}/docs/manual/*)
# The manual's pages show the screenshots by their bare names.
file(GLOB pc_manual_screenshots CONFIGURE_DEPENDS ${PC_SOURCE_DIR}/docs/screenshots/*.png)
install(FILES ${pc_manual} ${pc_manual_screenshots} DESTINATION share/doc/pc/manual)

# No maintainer script enables the timer: backups need the administrator's
# settings first (docs/backup.md).
install(FILES ${PC_PACKAGING_DIR}/systemd/pc-backup.service ${PC_PACKAGING_DIR}/systemd/pc-backup.timer
        DESTINATION lib/systemd/system)

install(FILES ${PC_PACKAGING_DIR}/pc.desktop ${PC_PACKAGING_DIR}/pc-report.desktop
        DESTINATION share/applications)
install(FILES ${PC_PACKAGING_DIR}/pc.svg ${PC_PACKAGING_DIR}/pc-report.svg
        DESTINATION share/icons/hicolor/scalable/apps)

# cpack packages the programs as they are built (`./run package` builds them
# first) instead of building every test and benchmark before it starts.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pc)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "inventory of an enterprise's personal computers")
set(CPACK_PACKAGE_DESCRIPTION
    "pc keeps the inventory of an enterprise's personal computers: the PCs and\n"
    "where they stand, their components and peripherals, network equipment,\n"
    "reference books and an archive of every change, in a Firebird database.\n"
    "Report, the report generator, merges the program's data with RTF\n"
    "templates. pcdb creates the database, fills demo data, and backs up,\n"
    "restores and checks it.")
list(JOIN CPACK_PACKAGE_DESCRIPTION "" CPACK_PACKAGE_DESCRIPTION)
set(CPACK_PACKAGE_CONTACT "${PC_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link come from dpkg-shlibdeps (dpkg-dev); what
# they load or start at run time it cannot see: the embedded database engine,
# Qt's platform plugins, Qt's Russian translation (its file dialogs and
# buttons), and xdg-open, through which Report opens every finished report in
# the desktop's program for it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "firebird3.0-server-core, qt6-qpa-plugins, qt6-translations-l10n, xdg-utils")
# gbak and gfix, which pcdb's backup, restore and checks run; the word
# processor that opens the RTF reports, and prints them (Report hands a
# document to LibreOffice to print).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "firebird3.0-utils, libreoffice-writer")
# pc-probe reads the hardware with lshw and dmidecode where they are installed.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "firebird3.0-server, lshw, dmidecode")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
