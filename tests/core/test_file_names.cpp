// A file name's stem read from its text is the one the C++ library's file system gives.
#include "Vcl.h"

#include <gtest/gtest.h>

using namespace vcl;

TEST(FileNames, AStemReadFromTheTextIsTheFileSystemsOwn) {
    for (const char* path :
         {"/usr/games/folvane", "C:\\Jeux\\FOLVANE\\folvane.exe", "folvane.tar.gz", "a/.folvane",
          "a/..", "a/.", "R\xc3\xa8gle du jeu.pdf", "", "dossier/", "folvane"}) {
        EXPECT_EQ(FileStem(path), PathUtf8(Utf8Path(path).stem())) << path;
    }
}
