// Anchors the game library while it has no other source.
namespace snip {
int gameLibraryAnchor = 0;
}
