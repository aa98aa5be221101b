/*
 * Wraps an OpenGL object name in a move-only handle that deletes the object when the handle is
 * destroyed, reset or assigned another. The delete function is a template argument, so a buffer
 * handle and a texture handle are different types although both hold a GLuint. The value 0 stands
 * for an empty handle, for which nothing is released.
 */
#pragma once
// Owning handles for OpenGL objects, so nothing on the GPU outlives its owner.
#include <optional>
#include <string>
#include <utility>

#include "engine/render/gl_api.h"

namespace engine {

template <void (*Release)(GLuint)>
class GlName {
public:
    GlName() = default;
    // Takes ownership: the id must not be deleted elsewhere or given to a second handle.
    explicit GlName(GLuint id) : id_(id) {}
    ~GlName() { reset(); }
    // Leaving 0 behind keeps the source's destructor from deleting the object that has just moved.
    GlName(GlName&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
    GlName& operator=(GlName&& other) noexcept {
        // Without this test, moving a handle onto itself would delete the object it holds.
        if (this != &other) {
            reset();
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    GlName(const GlName&) = delete;
    GlName& operator=(const GlName&) = delete;

    // Only lends the name; the handle still deletes it.
    GLuint get() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    void reset() {
        if (id_ != 0) Release(id_);
        id_ = 0;
    }

private:
    GLuint id_ = 0;
};

void releaseBuffer(GLuint id);
void releaseVertexArray(GLuint id);
void releaseTexture(GLuint id);
void releaseFramebuffer(GLuint id);
void releaseRenderbuffer(GLuint id);
void releaseProgram(GLuint id);

using GlBuffer = GlName<releaseBuffer>;
using GlVertexArray = GlName<releaseVertexArray>;
using GlTexture = GlName<releaseTexture>;
using GlFramebuffer = GlName<releaseFramebuffer>;
using GlRenderbuffer = GlName<releaseRenderbuffer>;
using GlProgram = GlName<releaseProgram>;

GlBuffer makeBuffer();
GlVertexArray makeVertexArray();
GlTexture makeTexture();
GlFramebuffer makeFramebuffer();
GlRenderbuffer makeRenderbuffer();

// Compiles and links; on failure logs the driver's message under `name` and gives nothing.
std::optional<GlProgram> buildProgram(const std::string& name, const char* vertexSource, const char* fragmentSource);

}  // namespace engine
