#include "song_import/song_tags.h"

#include <taglib/attachedpictureframe.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/tag.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

#include <mutex>

#include "catalogue/song_name.h"

namespace song_import {

namespace {

std::string bytesOf(const TagLib::ByteVector& data) {
  return std::string(data.data(), data.size());
}

std::string fromId3(TagLib::ID3v2::Tag* tag) {
  if (!tag) return {};
  std::string first;
  for (TagLib::ID3v2::Frame* frame : tag->frameList("APIC")) {
    auto* picture = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame*>(frame);
    if (!picture || picture->picture().isEmpty()) continue;
    if (picture->type() == TagLib::ID3v2::AttachedPictureFrame::FrontCover)
      return bytesOf(picture->picture());
    if (first.empty()) first = bytesOf(picture->picture());
  }
  return first;
}

std::string fromPictures(const TagLib::List<TagLib::FLAC::Picture*>& pictures) {
  std::string first;
  for (const TagLib::FLAC::Picture* picture : pictures) {
    if (picture->data().isEmpty()) continue;
    if (picture->type() == TagLib::FLAC::Picture::FrontCover) return bytesOf(picture->data());
    if (first.empty()) first = bytesOf(picture->data());
  }
  return first;
}

std::string fromXiph(TagLib::Ogg::XiphComment* comment) {
  return comment ? fromPictures(comment->pictureList()) : std::string();
}

std::string embeddedPicture(TagLib::File* file) {
  if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(file)) return fromId3(mpeg->ID3v2Tag());
  if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(file)) return fromId3(wav->ID3v2Tag());
  if (auto* flac = dynamic_cast<TagLib::FLAC::File*>(file)) {
    std::string picture = fromPictures(flac->pictureList());
    return picture.empty() ? fromXiph(flac->xiphComment()) : picture;
  }
  if (auto* vorbis = dynamic_cast<TagLib::Ogg::Vorbis::File*>(file)) return fromXiph(vorbis->tag());
  if (auto* opus = dynamic_cast<TagLib::Ogg::Opus::File*>(file)) return fromXiph(opus->tag());
  return {};
}

// A tag's text as one line: control characters (a line break in a title) read as blanks.
std::string oneLine(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  return shownSongName(text);
}

}  // namespace

SongTags readSongTags(const std::filesystem::path& path) {
  // TagLib keeps a few objects for the whole process (its frame factory, its file type
  // resolvers) and does not promise that files read on several threads at once leave them be;
  // reading tags is a moment beside the analysis, so one file is read at a time.
  static std::mutex oneAtATime;
  const std::lock_guard<std::mutex> hold(oneAtATime);
  SongTags tags;
  // Tags only: the audio's properties are libsndfile's to read.
  TagLib::FileRef file(path.c_str(), false);
  if (file.isNull()) return tags;
  if (const TagLib::Tag* tag = file.tag()) {
    tags.title = oneLine(tag->title().to8Bit(true));
    tags.artist = oneLine(tag->artist().to8Bit(true));
  }
  tags.picture = embeddedPicture(file.file());
  return tags;
}

}  // namespace song_import
