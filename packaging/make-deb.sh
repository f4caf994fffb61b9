#!/usr/bin/env bash
# Builds saltmariner_VERSION_amd64.deb from a finished build: what `cmake --install` puts under
# /usr, laid out as Debian keeps games (/usr/games, /usr/share/games), with the dependencies
# dpkg-shlibdeps finds and the FFmpeg libraries the game opens itself for the intro movie.
#   packaging/make-deb.sh BUILD_DIR VERSION OUT_DIR     (prints the package's path)
set -euo pipefail

build=$(realpath "$1")
version="$2"
out=$(realpath "$3")
here=$(dirname "$(realpath "$0")")
name=saltmariner
arch=$(dpkg --print-architecture)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root="$work/root"

DESTDIR="$root" cmake --install "$build" --prefix /usr >"$work/install.log"

# Debian's place for games and their data.
mkdir -p "$root/usr/games" "$root/usr/share/games"
mv "$root/usr/bin/$name" "$root/usr/games/$name"
rmdir "$root/usr/bin"
mv "$root/usr/share/$name" "$root/usr/share/games/$name"
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$root/usr/games/$name"

doc="$root/usr/share/doc/$name"
mkdir -p "$doc"
install -m 644 "$here/copyright" "$doc/copyright"
cat >"$work/changelog" <<END
$name ($version) unstable; urgency=medium

  * Packaged from the build: the game in /usr/games, its content in
    /usr/share/games/$name, a desktop entry, icons and AppStream metainfo.

 -- The Salt Mariner developers <maintainers@saltmariner.invalid>  $(date -R -u -d @"${SOURCE_DATE_EPOCH:-$(stat -c %Y "$here/copyright")}")
END
gzip -9n <"$work/changelog" >"$doc/changelog.gz"
gzip -9n "$root/usr/share/man/man6/$name.6"
find "$root" -type d -exec chmod 755 {} +
find "$root" -type f -exec chmod 644 {} +
chmod 755 "$root/usr/games/$name"

# dpkg-shlibdeps wants a source package around the binary it looks at.
mkdir -p "$work/debian"
printf 'Source: %s\n\nPackage: %s\nArchitecture: any\n' "$name" "$name" >"$work/debian/control"
depends=$(cd "$work" && dpkg-shlibdeps -O -e"root/usr/games/$name" 2>"$work/shlibdeps.log" |
          sed -n 's/^shlibs:Depends=//p')
if [ -z "$depends" ]; then
  cat "$work/shlibdeps.log" >&2
  echo "dpkg-shlibdeps found no dependencies" >&2
  exit 1
fi
# The movie's libraries are opened by name at run time, out of dpkg-shlibdeps' sight: the
# names are in the binary, and each one's package says in its shlibs file what to depend on.
for soname in $(grep -ao 'lib\(avutil\|swresample\|swscale\|avcodec\|avformat\)\.so\.[0-9]*' \
                  "$root/usr/games/$name" | sort -u); do
  package=$(dpkg-query -S "*/$soname" 2>/dev/null | sed -n "1s/:.*//p" || true)
  shlibs=/var/lib/dpkg/info/$package:$arch.shlibs
  [ -f "$shlibs" ] || shlibs=/var/lib/dpkg/info/$package.shlibs
  library=${soname%%.so.*}
  dependency=$(awk -v l="$library" -v v="${soname##*.so.}" '$1 == l && $2 == v {$1 = $2 = ""; sub(/^ +/, ""); print; exit}' "$shlibs" 2>/dev/null || true)
  if [ -z "$dependency" ]; then
    echo "no package found for $soname, which the game opens for its movie" >&2
    exit 1
  fi
  depends="$depends, $dependency"
done

mkdir -p "$root/DEBIAN"
(cd "$root" && find usr -type f -printf '%P\n' | sort | sed 's|^|usr/|' | xargs md5sum) >"$root/DEBIAN/md5sums"
chmod 644 "$root/DEBIAN/md5sums"
cat >"$root/DEBIAN/control" <<END
Package: $name
Version: $version
Architecture: $arch
Maintainer: The Salt Mariner developers <maintainers@saltmariner.invalid>
Installed-Size: $(du -sk --exclude=DEBIAN "$root" | cut -f1)
Depends: $depends
Section: games
Priority: optional
Description: side-scrolling platform game at sea, in forest, castle and ice
 A young sailor walks, jumps, climbs ladders, ducks, throws shells and stomps
 enemies through fifteen levels in three lands: a forest, a castle and a land
 of ice. Crates, doors with keys and treasure; profiles for several players,
 high scores, menus in English and German, and an options page for the
 volumes, the screen and the keys.
END

mkdir -p "$out"
deb="$out/${name}_${version}_${arch}.deb"
# A light xz keeps the build quick; SM_DEB_COMPRESSION=none skips it (the package test does).
compression=(-Zxz -z2)
if [ "${SM_DEB_COMPRESSION:-xz}" = none ]; then compression=(-Znone); fi
dpkg-deb --root-owner-group "${compression[@]}" --build "$root" "$deb" >/dev/null
echo "$deb"
