# Writes the service worker into the site with the files it caches and the
# site's version: a hash of them all, so that any change to one of them is a
# new version.
#   cmake -DSITE=dir -DTEMPLATE=file -DFILES=a,b,... -P SiteVersion.cmake
string(REPLACE "," ";" files "${FILES}")
set(hashes "")
set(names "'./'")
foreach(name IN LISTS files)
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND hashes "${name} ${hash}\n")
  string(APPEND names ", '${name}'")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 version)
file(READ ${TEMPLATE} worker)
string(REPLACE "@SITE_VERSION@" ${version} worker "${worker}")
string(REPLACE "'@SITE_FILES@'" "${names}" worker "${worker}")
file(WRITE ${SITE}/service_worker.js.new "${worker}")
file(COPY_FILE ${SITE}/service_worker.js.new ${SITE}/service_worker.js ONLY_IF_DIFFERENT)
file(REMOVE ${SITE}/service_worker.js.new)
