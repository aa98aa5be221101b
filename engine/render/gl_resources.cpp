/*
 * Supplies the delete and create calls behind the owning OpenGL handles, and builds shader
 * programs. The make functions wrap a fresh name at once, so it has an owner from the start.
 * buildProgram() compiles both stages, links them and returns the program, or logs the reason and
 * returns nothing. A current OpenGL context is needed for this, also when a handle is destroyed.
 */
#include "engine/render/gl_resources.h"

#include <vector>

#include "engine/log/log.h"

namespace engine {

// These wrappers share one signature so that they can serve as GlName's template argument; most
// glDelete calls take a count and an array instead.
void releaseBuffer(GLuint id) { glDeleteBuffers(1, &id); }
void releaseVertexArray(GLuint id) { glDeleteVertexArrays(1, &id); }
void releaseTexture(GLuint id) { glDeleteTextures(1, &id); }
void releaseFramebuffer(GLuint id) { glDeleteFramebuffers(1, &id); }
void releaseRenderbuffer(GLuint id) { glDeleteRenderbuffers(1, &id); }
void releaseProgram(GLuint id) { glDeleteProgram(id); }

GlBuffer makeBuffer() {
    GLuint id = 0;
    // This only reserves a name; the buffer object itself comes into being when the name is first
    // bound.
    glGenBuffers(1, &id);
    return GlBuffer(id);
}
GlVertexArray makeVertexArray() {
    GLuint id = 0;
    glGenVertexArrays(1, &id);
    return GlVertexArray(id);
}
GlTexture makeTexture() {
    GLuint id = 0;
    glGenTextures(1, &id);
    return GlTexture(id);
}
GlFramebuffer makeFramebuffer() {
    GLuint id = 0;
    glGenFramebuffers(1, &id);
    return GlFramebuffer(id);
}
GlRenderbuffer makeRenderbuffer() {
    GLuint id = 0;
    glGenRenderbuffers(1, &id);
    return GlRenderbuffer(id);
}

namespace {

std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the terminating zero and is 0 when there is no log. One zero
    // byte is kept even then, so the result is an empty string.
    std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}

std::string programLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}

// Returns 0 on failure, which OpenGL never gives to a real shader. The source must be
// zero-terminated, as no length is passed.
GLuint compile(const std::string& name, GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        Log::error("shader '" + name + "' (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                   ") does not compile: " + shaderLog(shader));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

std::optional<GlProgram> buildProgram(const std::string& name, const char* vertexSource, const char* fragmentSource) {
    const GLuint vs = compile(name, GL_VERTEX_SHADER, vertexSource);
    // The second stage is compiled even if the first failed, so one run logs the errors of both.
    const GLuint fs = compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    if (vs == 0 || fs == 0) {
        // Shader names are plain numbers without an owning handle, so the stage that did compile
        // must be deleted by hand.
        if (vs != 0) glDeleteShader(vs);
        if (fs != 0) glDeleteShader(fs);
        return std::nullopt;
    }
    GlProgram program(glCreateProgram());
    glAttachShader(program.get(), vs);
    glAttachShader(program.get(), fs);
    glLinkProgram(program.get());
    // Attached shaders are only marked for deletion here; they go when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program.get(), GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        Log::error("shader '" + name + "' does not link: " + programLog(program.get()));
        // Leaving the function destroys `program`, which deletes the failed program object.
        return std::nullopt;
    }
    return program;
}

}  // namespace engine
