/*
 * Holds the install texts as constants that a service throws as the message of a
 * LocalServiceNotPresentException. LocalServices::require cuts the gathered messages at their line
 * breaks and keeps each distinct line once, so the breaks inside a text decide what can be merged.
 * Wording shared by several services stays one line on the failure screen only while it is
 * identical.
 */
#pragma once

// The install hints shown on the failure screen when a tool is missing.
namespace InstallHints {

inline constexpr const char* kExif =
    "https://exiftool.org\nUse 'sudo apt install libimage-exiftool-perl' to install Exiftool.";
// Thrown when neither a usable mutool nor convert is found; one of the two is enough for the
// check.
inline constexpr const char* kPreview =
    "Use 'sudo apt install mupdf-tools ffmpeg imagemagick' to install MuPDF, ffmpeg and "
    "ImageMagick.";
inline constexpr const char* kFontInfo =
    "Use 'sudo apt install fontconfig' to install font query utility.";
inline constexpr const char* kImageMagick =
    "Use 'sudo apt install imagemagick' to install ImageMagick.";
inline constexpr const char* kFfmpeg = "Use 'sudo apt install ffmpeg to install ffmpeg.";
// Shared by the services for pdftops, pdfinfo, pdftotext and pdfseparate.
inline constexpr const char* kPoppler =
    "Use 'sudo apt install poppler-utils' to install Poppler PDF utilities.";
inline constexpr const char* kPngquant =
    "Use 'sudo apt install pngquant' to install PNG image optimizing utility.";
// The three lines are compared one by one when hints are merged.
inline constexpr const char* kRembg =
    "https://github.com/danielgatis/rembg\n"
    "Use 'pip install rembg[cli]' to install rembg,\n"
    "or 'pip install rembg[gpu,cli]' to install rembg with CUDA support.";
inline constexpr const char* kLibreOffice =
    "Use 'sudo apt install libreoffice' to install LibreOffice.";
inline constexpr const char* kXmllint =
    "Use 'sudo apt install libxml2-utils' to install XML toolkit.";
inline constexpr const char* kUname = "Use 'sudo apt install uname' to install.";
inline constexpr const char* kHomebrew =
    "https://docs.brew.sh/Homebrew-on-Linux\nUse the instructions to install.";
inline constexpr const char* kMono =
    "Go to 'https://www.mono-project.com/download/stable/' and follow the directions to install "
    "the Mono .NET framework.";
inline constexpr const char* kCrash =
    "Crash service should always throw the first time.\n"
    "Look here: https://docs.brew.sh/Troubleshooting";

}  // namespace InstallHints
